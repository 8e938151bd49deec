/*
 * Connects the static filter calls to one process-wide list that loads on demand. Filtering,
 * reading and replacing all go through List(), so a replacement is seen by the next filter call.
 */
#include "services/filter/WordFilter.h"

#include "services/filter/FastWordFilter.h"
#include "services/filter/LazyWordList.h"
#include "services/filter/WordList.h"

namespace {

corvane::services::LazyWordList& List() {
    static corvane::services::LazyWordList list({"wordfilter/words.txt"});
    return list;
}

}  // namespace

bool WordFilter::filter(const std::string& content, std::string& result_str, int filter_deep, bool check_only,
                        bool bTrim, const std::string& replace_str) {
    // Holding the shared pointer keeps the list alive while FastFilter works on the raw one, which
    // is null when no list could be loaded.
    auto list = List().Get();
    return corvane::services::FastFilter(list.get(), content, result_str, filter_deep, check_only, bTrim, replace_str,
                                         "WordFilter.filter");
}

std::shared_ptr<const corvane::services::WordList> WordFilter::s_filters() { return List().Get(); }

void WordFilter::set_s_filters(std::shared_ptr<const corvane::services::WordList> list) { List().Set(std::move(list)); }

void WordFilter::SetListFiles(std::vector<std::string> files) { List().SetFiles(std::move(files)); }
