/*
 * Measures how many edits separate two names, ignoring case, and picks the closest candidate
 * within a limit that grows with length.
 */
#include "platform/config/NearestName.h"

#include <algorithm>
#include <cctype>

namespace corvane::config {

namespace {
// std::tolower is undefined for negative values other than EOF, hence the step through unsigned
// char.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

size_t EditDistance(const std::string& a, const std::string& b) {
    // Optimal string alignment: three rows of the dynamic programming table.
    std::vector<size_t> before(b.size() + 1), prev(b.size() + 1), row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
            row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
            // A swap of neighbours costs one edit on top of the cell two rows up and two columns
            // back: "rnu" to "run" gives 1, where replacements alone give 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // After both swaps before holds row i - 1, prev holds row i, and row is old storage to
        // overwrite.
        before.swap(prev);
        prev.swap(row);
    }
    return prev[b.size()];
}

std::string NearestName(const std::string& typed, const std::vector<std::string>& candidates) {
    std::string best;
    size_t bestDistance = 0;
    for (const auto& c : candidates) {
        const size_t d = EditDistance(typed, c);
        // Two 9-character names may differ by 3 edits; lengths 3 and 5 allow 5 / 3 = 1.
        const size_t limit = std::max<size_t>(1, std::max(typed.size(), c.size()) / 3);
        if (d > limit) continue;
        if (best.empty() || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace corvane::config
