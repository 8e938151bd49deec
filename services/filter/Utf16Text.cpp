#include "services/filter/Utf16Text.h"

#include <locale.h>

#include <array>
#include <atomic>
#include <cwctype>

#include "platform/engine/gui/Utf8.h"

namespace corvane::services {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void Append(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// The BMP's folding comes in pages of 256 code units, each built from the C.UTF-8 locale's
// case mappings the first time a unit of it is folded. A text touches a few pages (Latin, a
// few of CJK), and building all 256 at once took about a millisecond of the first filter call.
using FoldPage = std::array<char16_t, 256>;

locale_t Utf8Locale() {
    // Kept for the process's life: every page built later needs it.
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

const FoldPage* BuildFoldPage(unsigned page) {
    auto* table = new FoldPage;
    const locale_t loc = Utf8Locale();
    for (unsigned i = 0; i < 256; ++i) {
        const char32_t c = (page << 8) | i;
        char32_t folded = c;
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') folded = c + 32;
        } else if (loc && (c < 0xD800 || c > 0xDFFF)) {
            auto up = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
            auto down = static_cast<char32_t>(towlower_l(static_cast<wint_t>(up), loc));
            // Only mappings that stay in the BMP; dotted and dotless i keep their own identity
            // (their folding is a language's choice, not a simple one).
            if (down < 0x10000 && c != 0x130 && c != 0x131) folded = down;
        }
        (*table)[i] = static_cast<char16_t>(folded);
    }
    return table;
}

}  // namespace

std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, min = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
            min = 0x10000;
        }
        if (len == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Take continuation bytes while they fit; a broken sequence yields one U+FFFD for
        // the bytes read so far, and decoding resumes at the offending byte.
        int got = 1;
        while (got < len && i + got < n) {
            auto c = static_cast<unsigned char>(s[i + got]);
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
            ++got;
        }
        if (got < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            i += got;
            continue;
        }
        Append(out, cp);
        i += len;
    }
    return out;
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size() * 3);
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            engine::gui::AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            engine::gui::AppendUtf8(out, kReplacement);
        } else {
            engine::gui::AppendUtf8(out, c);
        }
    }
    return out;
}

char16_t FoldCase(char16_t c) {
    // Built pages are never freed: they stay valid for every thread that has loaded them.
    static std::array<std::atomic<const FoldPage*>, 256> pages{};
    std::atomic<const FoldPage*>& slot = pages[c >> 8];
    const FoldPage* page = slot.load(std::memory_order_acquire);
    if (!page) {
        const FoldPage* built = BuildFoldPage(c >> 8);
        if (slot.compare_exchange_strong(page, built, std::memory_order_acq_rel)) {
            page = built;
        } else {
            delete built;  // another thread built the same page first; `page` is its copy
        }
    }
    return (*page)[c & 0xFF];
}

bool IsWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::u16string_view Trim(std::u16string_view t) {
    size_t b = 0, e = t.size();
    while (b < e && IsWhiteSpace(t[b])) ++b;
    while (e > b && IsWhiteSpace(t[e - 1])) --e;
    return t.substr(b, e - b);
}

}  // namespace corvane::services
