#pragma once
// An immutable list of filter words, as read from a UTF-8 file with one entry per line
// (LF or CRLF, an optional BOM; empty lines are empty entries, a final line break adds none).
// The entries' UTF-16 forms are made once; the fast filter's index for a given replace_str
// is built on first use and kept.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::services {

class WordIndex;

class WordList {
public:
    explicit WordList(std::vector<std::string> entries);

    // Throws std::runtime_error naming the file when it cannot be read.
    static std::shared_ptr<const WordList> LoadFile(const std::string& path);
    // The lines of a list file's text.
    static std::vector<std::string> SplitLines(std::string_view text);

    const std::vector<std::string>& entries() const { return entries_; }
    const std::vector<std::u16string>& units() const { return units_; }
    size_t size() const { return entries_.size(); }

    // The index of the entries with every `replace` removed from them (thread-safe).
    std::shared_ptr<const WordIndex> IndexFor(const std::u16string& replace) const;

private:
    std::vector<std::string> entries_;
    std::vector<std::u16string> units_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const WordIndex> lastIndex_;  // for the replace_str used last
};

}  // namespace corvane::services
