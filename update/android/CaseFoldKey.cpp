#include "update/android/CaseFoldKey.h"

#include <locale.h>
#include <wctype.h>

#include <clocale>
#include <cwctype>

#include "platform/engine/gui/Utf8.h"

namespace KarvoSDK::Android {

namespace {

locale_t Utf8Locale() {
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is malformed.
size_t Decode(std::string_view text, size_t i, char32_t& cp) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t len = b >= 0xF5 ? 0 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (len == 0 || i + len > text.size()) return 0;
    cp = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    for (size_t k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    return len;
}

char32_t FoldChar(char32_t c) {
    locale_t loc = Utf8Locale();
    // Dotted and dotless i keep their identity: folding them is a language's choice.
    if (!loc || c == 0x130 || c == 0x131) return c;
    auto up = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(up), loc));
}

}  // namespace

std::string CaseFoldKey(std::string_view name) {
    // Nearly every package name is ASCII: lower it in place and be done.
    std::string out(name);
    bool ascii = true;
    for (char& c : out) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
            ascii = false;
            break;
        }
        if (b >= 'A' && b <= 'Z') c = static_cast<char>(b + 32);
    }
    if (ascii) return out;

    out.clear();
    for (size_t i = 0; i < name.size();) {
        auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            out.push_back(b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : static_cast<char>(b));
            ++i;
            continue;
        }
        char32_t cp = 0;
        size_t len = Decode(name, i, cp);
        if (len == 0) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        engine::gui::AppendUtf8(out, FoldChar(cp));
        i += len;
    }
    return out;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    auto lower = [](unsigned char b) { return b >= 'A' && b <= 'Z' ? b + 32 : b; };
    for (size_t i = 0; i < prefix.size(); ++i) {
        auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(prefix[i]);
        if (a >= 0x80 || b >= 0x80) return CaseFoldKey(text.substr(0, prefix.size())) == CaseFoldKey(prefix);
        if (lower(a) != lower(b)) return false;
    }
    return true;
}

}  // namespace KarvoSDK::Android
