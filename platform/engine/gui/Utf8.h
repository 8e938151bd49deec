#pragma once
// The little UTF-8 handling the GUI needs: walking code points, telling wide characters,
// and cutting a text to a length counted in UTF-16 units without splitting a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::gui {

// The code point at `i`, moving `i` past it; a malformed byte reads as U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& i);
// Appends the UTF-8 form of the code point `cp`.
void AppendUtf8(std::string& out, char32_t cp);
// East Asian wide and full-width characters (they take a full em).
bool IsWide(char32_t c);
// The longest prefix of `text` that is at most `units` UTF-16 code units long.
std::string TruncateUtf16(std::string_view text, size_t units);

}  // namespace engine::gui
