#pragma once
// The word filter's matching rules written out literally: every entry in list order, its
// replace_str occurrences removed, matched character by character from the start of the
// text (first occurrence only, no backtracking, at most filter_deep characters between two
// matched characters), the span replaced by as many copies of replace_str as it has
// characters, the same entry tried again on the new text. check_only returns at the first
// match. It rescans the text once per entry; FastFilter gives the same results faster, and
// tests, fuzzing and the benchmark hold the two against each other.
#include <string>
#include <string_view>

namespace corvane::services {

class WordList;

// `list` null: the list is missing (returns false). Throws std::invalid_argument naming
// `method` when replace_str is empty and the list has entries, std::length_error when the
// text would grow past kMaxFilterTextUnits.
bool ReferenceFilter(const WordList* list, std::string_view content, std::string& result_str, int filter_deep,
                     bool check_only, bool bTrim, std::string_view replace_str, const char* method);

}  // namespace corvane::services
