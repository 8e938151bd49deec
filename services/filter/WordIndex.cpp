/*
 * Turns list entries into the folded words, sorted distinct characters and first-character groups
 * that a search looks up by entry number.
 */
#include "services/filter/WordIndex.h"

#include <algorithm>

#include "services/filter/Utf16Text.h"

namespace corvane::services {

std::u16string RemoveAll(std::u16string_view text, std::u16string_view what) {
    std::u16string out;
    out.reserve(text.size());
    size_t at = 0;
    while (true) {
        size_t hit = text.find(what, at);
        if (hit == std::u16string_view::npos) break;
        out.append(text.substr(at, hit - at));
        // Resumes after the match, so text joined by a removal is not searched again: taking "ab"
        // out of "aabb" leaves "ab".
        at = hit + what.size();
    }
    out.append(text.substr(at));
    return out;
}

WordIndex::WordIndex(const std::vector<std::u16string>& entries, std::u16string replace)
    : replace_(std::move(replace)) {
    words_.reserve(entries.size());
    distinct_.reserve(entries.size());
    for (uint32_t i = 0; i < entries.size(); ++i) {
        // An empty replace skips RemoveAll, which would find it at the same position forever.
        std::u16string w = replace_.empty() ? entries[i] : RemoveAll(entries[i], replace_);
        // Folding follows removal, so replace is matched by exact case: with "x", the entry "aXb"
        // becomes "axb".
        for (auto& c : w) c = FoldCase(c);
        std::vector<char16_t> d(w.begin(), w.end());
        std::sort(d.begin(), d.end());
        d.erase(std::unique(d.begin(), d.end()), d.end());
        if (!w.empty()) byFirst_[w[0]].push_back(i);
        // Empty words are stored too, so entry i has the same number in all tables.
        words_.push_back(std::move(w));
        distinct_.push_back(std::move(d));
    }
}

}  // namespace corvane::services
