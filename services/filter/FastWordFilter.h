#pragma once
// The word filter as the game runs it: the same results as ReferenceFilter on every input,
// without rescanning the text for every entry. The text is case-folded once; only entries
// whose every character occurs in the text (or in replace_str, whose copies are the only
// characters a replacement brings in) can match, and the list's index finds those by their
// first character. They are then matched by the literal rules, in list order.
#include <string>
#include <string_view>

namespace corvane::services {

class WordList;

// Same contract as ReferenceFilter.
bool FastFilter(const WordList* list, std::string_view content, std::string& result_str, int filter_deep,
                bool check_only, bool bTrim, std::string_view replace_str, const char* method);

}  // namespace corvane::services
