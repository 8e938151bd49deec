/*
 * Reads a word file into lines, keeps each line as UTF-8 and UTF-16, and builds a search index
 * from the UTF-16 forms on request. LoadFile passes the whole text through SplitLines to the
 * constructor; IndexFor works later on the finished list, with the cached index as the only state
 * that changes.
 */
#include "services/filter/WordList.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "services/filter/Utf16Text.h"
#include "services/filter/WordIndex.h"

namespace corvane::services {

WordList::WordList(std::vector<std::string> entries) : entries_(std::move(entries)) {
    units_.reserve(entries_.size());
    for (const auto& e : entries_) units_.push_back(ToUtf16(e));
}

std::vector<std::string> WordList::SplitLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        // Without a further line feed nl is npos, and substr takes all that is left. "a\r\n\nb"
        // gives "a", "" and "b".
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

std::shared_ptr<const WordList> WordList::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("word list file \"" + path + "\" cannot be read (missing or not readable)");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("word list file \"" + path + "\" cannot be read to its end");
    return std::make_shared<const WordList>(SplitLines(text.str()));
}

std::shared_ptr<const WordIndex> WordList::IndexFor(const std::u16string& replace) const {
    std::lock_guard lock(mutex_);
    // One index is kept, so alternating between two replace strings rebuilds it each time. A
    // caller still holding the previous index keeps it alive through its own shared pointer.
    if (!lastIndex_ || lastIndex_->replace() != replace)
        lastIndex_ = std::make_shared<const WordIndex>(units_, replace);
    return lastIndex_;
}

}  // namespace corvane::services
