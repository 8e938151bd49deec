/*
 * Measures and cuts UTF-8 text in UTF-16 units by decoding it one character at a time; both
 * string-returning functions rely on the byte offset that Utf16PrefixBytes finds.
 */
#include "platform/engine/text/Utf16.h"

#include "platform/engine/gui/Utf8.h"

namespace engine::text {

namespace {
size_t UnitsOf(char32_t c) { return c >= 0x10000 ? 2 : 1; }
}  // namespace

size_t Utf16Length(std::string_view text) {
    size_t units = 0, i = 0;
    while (i < text.size()) units += UnitsOf(gui::DecodeUtf8(text, i));
    return units;
}

size_t Utf16PrefixBytes(std::string_view text, size_t units) {
    size_t used = 0, i = 0;
    while (i < text.size()) {
        size_t start = i;
        size_t width = UnitsOf(gui::DecodeUtf8(text, i));
        // Cutting at the character's first byte keeps it whole: with one unit left, a two-unit
        // character is dropped and the prefix ends a unit short.
        if (used + width > units) return start;
        used += width;
    }
    return text.size();
}

std::string Utf16Left(std::string_view text, size_t units) {
    return std::string(text.substr(0, Utf16PrefixBytes(text, units)));
}

std::string Utf16DropLast(std::string_view text, size_t units) {
    size_t total = Utf16Length(text);
    if (total <= units) return {};
    return Utf16Left(text, total - units);
}

}  // namespace engine::text
