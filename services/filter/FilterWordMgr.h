#pragma once
// A second word filter with its own, slightly longer list: by default the host's list
// followed by data/wordfilter/words-extra.txt (setting wordFilter.extendedList replaces
// both). Same rules and contract as WordFilter::filter. Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace corvane::services {
class WordList;
}

class FilterWordMgr {
public:
    static bool filterText(const std::string& content, std::string& result_str, int filter_deep = 1,
                           bool check_only = false, bool bTrim = true, const std::string& replace_str = "*");

    static std::shared_ptr<const corvane::services::WordList> s_filters();
    static void set_s_filters(std::shared_ptr<const corvane::services::WordList> list);
    static void SetListFiles(std::vector<std::string> files);
};
