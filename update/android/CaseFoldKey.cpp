#include "update/android/CaseFoldKey.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstring>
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

constexpr uint64_t kLowBytes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// The eight bytes of `text` from `i` (zeros past its end), first byte lowest.
uint64_t LoadWord(std::string_view text, size_t i) {
    static_assert(std::endian::native == std::endian::little);
    uint64_t word = 0;
    size_t left = text.size() - i;
    if (left >= 8) {
        std::memcpy(&word, text.data() + i, 8);
        return word;
    }
    // The last bytes of a longer text: the eight that end it, shifted down.
    if (text.size() >= 8) {
        std::memcpy(&word, text.data() + text.size() - 8, 8);
        return word >> (8 * (8 - left));
    }
    for (size_t k = 0; k < left; ++k) word |= static_cast<uint64_t>(static_cast<unsigned char>(text[i + k])) << (8 * k);
    return word;
}

// Lowers the ASCII letters among eight bytes at once; bytes of 0x80 and above stay as they are.
uint64_t LowerAscii(uint64_t word) {
    uint64_t low7 = word & ~kHighBits;
    uint64_t atLeastA = low7 + (0x80 - 'A') * kLowBytes;
    uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kLowBytes;
    uint64_t upper = atLeastA & ~pastZ & ~word & kHighBits;
    return word | (upper >> 2);
}

// A hash of the bytes with ASCII letters lowered; `high` collects the bytes' top bits.
uint64_t HashLowered(std::string_view text, uint64_t& high) {
    uint64_t hash = text.size() * 0x9E3779B97F4A7C15ULL;
    for (size_t i = 0; i < text.size(); i += 8) {
        uint64_t word = LoadWord(text, i);
        high |= word;
        hash = (hash ^ LowerAscii(word)) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 32;
    }
    return hash;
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
    return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() == b.size()) {
        // Equal ASCII bytes (letter case aside) fold to equal keys, and the first differing ASCII
        // byte before any other byte makes the keys differ; any other byte takes the slow path.
        uint64_t high = 0;
        for (size_t i = 0; i < a.size(); i += 8) {
            uint64_t x = LoadWord(a, i), y = LoadWord(b, i);
            high |= x | y;
            if ((high & kHighBits) != 0) break;
            if (LowerAscii(x) != LowerAscii(y)) return false;
        }
        if ((high & kHighBits) == 0) return true;
    }
    // Names of different lengths can still fold alike: a non-ASCII letter may fold to an ASCII one.
    return CaseFoldKey(a) == CaseFoldKey(b);
}

uint64_t CaseFoldHash(std::string_view name) {
    uint64_t high = 0;
    uint64_t hash = HashLowered(name, high);
    if ((high & kHighBits) == 0) return hash;
    return HashLowered(CaseFoldKey(name), high);
}

}  // namespace KarvoSDK::Android
