#pragma once
// What the fast filter knows about a word list for one replace_str: each entry with
// replace_str removed and case-folded, its distinct characters, and the entries grouped by
// their first character. A text can only contain an entry whose every character it holds,
// so the filter tries just those entries, in list order.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvane::services {

class WordIndex {
public:
    WordIndex(const std::vector<std::u16string>& entries, std::u16string replace);

    const std::u16string& replace() const { return replace_; }
    // Folded entry i with replace_str removed; empty when nothing is left (never tried).
    const std::u16string& word(uint32_t i) const { return words_[i]; }
    const std::vector<char16_t>& distinct(uint32_t i) const { return distinct_[i]; }
    // Entries (ascending) whose word starts with the folded character c.
    const std::vector<uint32_t>* StartingWith(char16_t c) const {
        auto it = byFirst_.find(c);
        return it == byFirst_.end() ? nullptr : &it->second;
    }

private:
    std::u16string replace_;
    std::vector<std::u16string> words_;
    std::vector<std::vector<char16_t>> distinct_;
    std::unordered_map<char16_t, std::vector<uint32_t>> byFirst_;
};

// Every occurrence of `what` (non-empty) removed from `text`, scanning left to right.
std::u16string RemoveAll(std::u16string_view text, std::u16string_view what);

}  // namespace corvane::services
