/*
 * Converts the text to UTF-16, lets each list entry in turn search and rewrite it, and converts
 * the outcome back to UTF-8. Every entry works on the text its predecessors left, so list order
 * can change the result. Plain rescanning is used throughout, with no state kept between calls.
 */
#include "tests/support/filter/ReferenceWordFilter.h"

#include <stdexcept>

#include "services/filter/FilterRules.h"
#include "services/filter/Utf16Text.h"
#include "services/filter/WordIndex.h"
#include "services/filter/WordList.h"

namespace corvane::services {

namespace {

// The first index at or after `from` whose character equals `c` ignoring case.
size_t IndexOfIgnoreCase(const std::u16string& text, char16_t c, size_t from) {
    char16_t fc = FoldCase(c);
    for (size_t i = from; i < text.size(); ++i)
        if (FoldCase(text[i]) == fc) return i;
    return std::u16string::npos;
}

}  // namespace

bool ReferenceFilter(const WordList* list, std::string_view content, std::string& result_str, int filter_deep,
                     bool check_only, bool bTrim, std::string_view replace_str, const char* method) {
    std::u16string text = ToUtf16(content);
    if (bTrim) text = std::u16string(Trim(text));
    // Set before any early exit, so a null list, a check_only match or an exception leaves the
    // caller with the text as it came in, trimmed if asked.
    result_str = ToUtf8(text);
    if (!list) return false;
    std::u16string replace = ToUtf16(replace_str);
    if (replace.empty() && list->size() > 0)
        throw std::invalid_argument(std::string(method) + ": replace_str must not be empty");

    bool replaced = false;
    for (const std::u16string& entry : list->units()) {
        std::u16string word = RemoveAll(entry, replace);
        // An entry made up only of replace_str is empty by now; the character loop would not run
        // and it would count as a match at once.
        if (word.empty()) continue;
        // Taken from the length before this entry's first replacement and not updated as the text
        // changes, so the retry loop ends even if the replacement keeps producing new matches.
        size_t allowed = text.size();  // replacements of this entry (see FilterRules.h)
        for (size_t done = 0;; ++done) {
            size_t pos = 0, first = 0, prev = 0;
            bool matched = true;
            for (size_t k = 0; k < word.size(); ++k) {
                if (pos >= text.size()) {
                    matched = false;
                    break;
                }
                size_t at = IndexOfIgnoreCase(text, word[k], pos);
                if (at == std::u16string::npos) {
                    matched = false;
                    break;
                }
                // The first character may be any distance away; later ones are held to the gap.
                // With filter_deep 1 and the word "ab", "axb" gives 2 - 0 - 1 = 1 and matches,
                // while "axxb" gives 2 and fails, without trying a later "a".
                if (k == 0)
                    first = at;
                else if (static_cast<long long>(at - prev - 1) > filter_deep) {
                    matched = false;
                    break;
                }
                prev = at;
                pos = at + 1;
            }
            if (!matched) break;
            if (check_only) return true;
            if (done == allowed) break;
            // Skipped characters count too: a match from index 2 to index 4 has span 3, so "*" is
            // written three times and the length stays the same, while "**" makes six characters
            // out of three.
            size_t span = prev - first + 1;
            std::u16string next = text.substr(0, first);
            for (size_t r = 0; r < span; ++r) next += replace;
            next += text.substr(prev + 1);
            // Checked before the new text is taken over, so the oversized string is never stored
            // or returned.
            if (next.size() > kMaxFilterTextUnits)
                throw std::length_error(std::string(method) + ": the text grew past " +
                                        std::to_string(kMaxFilterTextUnits) +
                                        " characters (replace_str shares characters with a listed word)");
            text = std::move(next);
            replaced = true;
        }
    }
    result_str = ToUtf8(text);
    return replaced;
}

}  // namespace corvane::services
