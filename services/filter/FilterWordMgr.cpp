/*
 * Filters text against this class's own word list by passing it to FastFilter. The calls share one
 * lazily created list object, so a list or file set here applies to later filterText calls.
 */
#include "services/filter/FilterWordMgr.h"

#include "services/filter/FastWordFilter.h"
#include "services/filter/LazyWordList.h"
#include "services/filter/WordList.h"

namespace {

corvane::services::LazyWordList& List() {
    static corvane::services::LazyWordList list({"wordfilter/words.txt", "wordfilter/words-extra.txt"});
    return list;
}

}  // namespace

bool FilterWordMgr::filterText(const std::string& content, std::string& result_str, int filter_deep, bool check_only,
                               bool bTrim, const std::string& replace_str) {
    // Holding the shared_ptr in a local keeps this list alive for the whole call. If it is null,
    // FastFilter returns false and result_str gets the text, trimmed if asked.
    auto list = List().Get();
    return corvane::services::FastFilter(list.get(), content, result_str, filter_deep, check_only, bTrim, replace_str,
                                         "FilterWordMgr.filterText");
}

std::shared_ptr<const corvane::services::WordList> FilterWordMgr::s_filters() { return List().Get(); }

void FilterWordMgr::set_s_filters(std::shared_ptr<const corvane::services::WordList> list) {
    List().Set(std::move(list));
}

void FilterWordMgr::SetListFiles(std::vector<std::string> files) { List().SetFiles(std::move(files)); }
