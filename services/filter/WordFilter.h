#pragma once
// The sensitive-word filter the scripts call on player-entered text (names, chat lines):
// masks or detects listed words. Its list loads when first used, from the host's default
// list (data/wordfilter/words.txt) or the operator's files (setting wordFilter.list); the
// scripts may read and replace it. Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace corvane::services {
class WordList;
}

class WordFilter {
public:
    // True when a listed word was found (and, unless check_only, masked). result_str gets the
    // (trimmed, if bTrim) text with every match masked; with check_only it is never changed
    // from the trimmed text. filter_deep: how many stray characters may stand between two
    // characters of a word. Throws std::invalid_argument when replace_str is empty.
    static bool filter(const std::string& content, std::string& result_str, int filter_deep = 1,
                       bool check_only = false, bool bTrim = true, const std::string& replace_str = "*");

    // The list (null when missing: filter then returns false).
    static std::shared_ptr<const corvane::services::WordList> s_filters();
    static void set_s_filters(std::shared_ptr<const corvane::services::WordList> list);
    // The operator's list files; empty: the default list. Takes effect at the next use.
    static void SetListFiles(std::vector<std::string> files);
};
