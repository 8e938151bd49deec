/*
 * Builds one word list out of several files on the first Get and hands out the same shared list
 * afterwards. SetFiles only stores the paths and clears the loaded flag, so the reading happens in
 * the next Get; Set supplies a list directly and bypasses the files. A failed load ends as a null
 * list, which callers must be ready for.
 */
#include "services/filter/LazyWordList.h"

#include <stdexcept>

#include "services/filter/HostData.h"
#include "services/filter/WordList.h"
#include "services/support/ServicesLog.h"

namespace corvane::services {

std::shared_ptr<const WordList> LazyWordList::Get() {
    if (loaded_) return list_;
    // Set before reading, so a failure is remembered too: later calls return null without reading
    // or logging again until SetFiles clears the flag.
    loaded_ = true;
    std::vector<std::string> entries;
    try {
        if (!files_.empty()) {
            for (const auto& f : files_) {
                auto part = WordList::LoadFile(f);
                entries.insert(entries.end(), part->entries().begin(), part->entries().end());
            }
        } else {
            for (const auto& rel : defaultFiles_) {
                auto path = FindHostDataFile(rel);
                if (!path) {
                    std::string tried;
                    for (const auto& c : HostDataCandidates(rel)) tried += "\n  " + c;
                    throw std::runtime_error("default word list \"" + rel + "\" not found; looked in:" + tried +
                                             "\nset CORVANE_DATA_DIR or the word list setting");
                }
                auto part = WordList::LoadFile(*path);
                entries.insert(entries.end(), part->entries().begin(), part->entries().end());
            }
        }
        // Reached only when every file was read. An exception drops the entries gathered so far,
        // so a partial list is never handed out.
        list_ = std::make_shared<const WordList>(std::move(entries));
    } catch (const std::exception& e) {
        LogError(std::string("word filter: ") + e.what());
        list_ = nullptr;
    }
    return list_;
}

void LazyWordList::Set(std::shared_ptr<const WordList> list) {
    // Keeps the next Get from loading files over this list, even when it is null.
    loaded_ = true;
    list_ = std::move(list);
}

void LazyWordList::SetFiles(std::vector<std::string> files) {
    files_ = std::move(files);
    loaded_ = false;
    list_ = nullptr;
}

}  // namespace corvane::services
