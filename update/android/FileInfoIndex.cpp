#include "update/android/FileInfoIndex.h"

#include "update/android/CaseFoldKey.h"

namespace KarvoSDK::Android {

bool FileInfoIndex::Add(const std::string& name, FileInfo info) {
    if (!byFoldedName_.emplace(CaseFoldKey(name), info).second) return false;
    names_.push_back(name);
    return true;
}

const FileInfo* FileInfoIndex::Find(std::string_view name) const {
    auto it = byFoldedName_.find(CaseFoldKey(name));
    return it == byFoldedName_.end() ? nullptr : &it->second;
}

void FileInfoIndex::reserve(size_t count) {
    byFoldedName_.reserve(count);
    names_.reserve(count);
}

void FileInfoIndex::clear() {
    byFoldedName_.clear();
    names_.clear();
}

}  // namespace KarvoSDK::Android
