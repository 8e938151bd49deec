/*
 * Replaces listed words in a text, or just reports whether one occurs. The text is kept in two
 * forms of equal length, the original and a case-folded copy: matches are found in the folded one
 * and replacements are made in both, so positions stay interchangeable. A set of the characters
 * present narrows the list to possible entries, which are then tried in list order, each seeing
 * the replacements made by those before it.
 */
#include "services/filter/FastWordFilter.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "services/filter/FilterRules.h"
#include "services/filter/Utf16Text.h"
#include "services/filter/WordIndex.h"
#include "services/filter/WordList.h"

namespace corvane::services {

namespace {

// The set of folded characters present, over the whole BMP; cleared after each call by
// visiting only the characters that were set.
class CharSet {
public:
    CharSet() : bits_(0x10000 / 64, 0) {}
    void Add(char16_t c) {
        // c >> 6 picks the 64-bit word and c & 63 the bit: 'a' (97) is bit 33 of word 1.
        uint64_t& w = bits_[c >> 6];
        uint64_t bit = uint64_t{1} << (c & 63);
        // Recording a character just once also keeps its group of entries from being collected
        // twice as candidates.
        if (!(w & bit)) {
            w |= bit;
            members_.push_back(c);
        }
    }
    bool Has(char16_t c) const { return bits_[c >> 6] >> (c & 63) & 1; }
    const std::vector<char16_t>& members() const { return members_; }
    void Clear() {
        for (char16_t c : members_) bits_[c >> 6] = 0;
        members_.clear();
    }

private:
    std::vector<uint64_t> bits_;
    std::vector<char16_t> members_;
};

// The set outlives the call because it is thread_local, so it must be emptied on early returns and
// exceptions too, or its characters would leak into the next call.
struct ClearOnExit {
    CharSet& set;
    ~ClearOnExit() { set.Clear(); }
};

}  // namespace

bool FastFilter(const WordList* list, std::string_view content, std::string& result_str, int filter_deep,
                bool check_only, bool bTrim, std::string_view replace_str, const char* method) {
    std::u16string text = ToUtf16(content);
    if (bTrim) {
        std::u16string_view t = Trim(text);
        if (t.size() != text.size()) text = std::u16string(t);
    }
    // Set before the early returns, so the caller gets the (trimmed) text even with no list or no
    // match.
    result_str = ToUtf8(text);
    if (!list) return false;
    std::u16string replace = ToUtf16(replace_str);
    if (replace.empty() && list->size() > 0)
        throw std::invalid_argument(std::string(method) + ": replace_str must not be empty");
    if (text.empty() || list->size() == 0) return false;

    auto index = list->IndexFor(replace);
    std::u16string folded(text);
    for (auto& c : folded) c = FoldCase(c);

    thread_local CharSet present;
    ClearOnExit clear{present};
    for (char16_t c : folded) present.Add(c);
    for (char16_t c : replace) present.Add(FoldCase(c));

    std::vector<uint32_t> candidates;
    for (char16_t c : present.members())
        if (const auto* group = index->StartingWith(c))
            candidates.insert(candidates.end(), group->begin(), group->end());
    // Candidates were gathered by first character; sorting their indexes restores list order,
    // which matters because one replacement can remove or create a later match.
    std::sort(candidates.begin(), candidates.end());

    std::u16string foldedReplace(replace);
    for (auto& c : foldedReplace) c = FoldCase(c);

    bool replaced = false;
    for (uint32_t i : candidates) {
        const auto& chars = index->distinct(i);
        // The set is not updated after replacements, so it may hold characters that have since
        // gone. That can let an entry through needlessly, but never skips one that could match.
        if (!std::all_of(chars.begin(), chars.end(), [](char16_t c) { return present.Has(c); })) continue;
        const std::u16string& word = index->word(i);
        size_t allowed = text.size();  // replacements of this entry (see FilterRules.h)
        // Each search of the rules starts at the text's beginning. Before the last match's first
        // character the text is unchanged and holds no word[0] (that character was its first
        // occurrence), so the next search can start there: the same match, without rescanning.
        size_t from = 0;
        for (size_t done = 0;; ++done) {
            size_t pos = from, first = 0, prev = 0;
            bool matched = true;
            for (size_t k = 0; k < word.size(); ++k) {
                if (pos >= folded.size()) {
                    matched = false;
                    break;
                }
                size_t at = folded.find(word[k], pos);
                if (at == std::u16string::npos) {
                    matched = false;
                    break;
                }
                // Counts the characters between two matched ones. With filter_deep 1, the word
                // "ab" matches "a-b" (gap 1) but not "a--b" (gap 2).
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
            size_t span = prev - first + 1;
            // For a text of 10 units, a span of 4 and a replacement of 2, this is 10 - 4 + 8 = 14.
            // It is checked before the new text is built, and result_str still holds the
            // unreplaced text if the call throws.
            size_t grown = text.size() - span + span * replace.size();
            if (grown > kMaxFilterTextUnits)
                throw std::length_error(std::string(method) + ": the text grew past " +
                                        std::to_string(kMaxFilterTextUnits) +
                                        " characters (replace_str shares characters with a listed word)");
            from = first;
            replaced = true;
            if (replace.size() == 1) {
                // One character per replaced character: the text keeps its length, so the span
                // is overwritten in place instead of the whole text being copied.
                std::fill(text.begin() + static_cast<std::ptrdiff_t>(first),
                          text.begin() + static_cast<std::ptrdiff_t>(prev + 1), replace[0]);
                std::fill(folded.begin() + static_cast<std::ptrdiff_t>(first),
                          folded.begin() + static_cast<std::ptrdiff_t>(prev + 1), foldedReplace[0]);
                continue;
            }
            std::u16string next, nextFolded;
            next.reserve(grown);
            nextFolded.reserve(grown);
            next.append(text, 0, first);
            nextFolded.append(folded, 0, first);
            // The replacement is repeated for each unit of the span, including the characters
            // skipped between matched ones: "a-b" with "##" becomes "######".
            for (size_t r = 0; r < span; ++r) {
                next += replace;
                nextFolded += foldedReplace;
            }
            next.append(text, prev + 1);
            nextFolded.append(folded, prev + 1);
            text = std::move(next);
            folded = std::move(nextFolded);
        }
    }
    if (replaced) result_str = ToUtf8(text);
    return replaced;
}

}  // namespace corvane::services
