#pragma once
// The package reader's index: entry names (relative to its base folder) to where their bytes
// are. Lookups ignore letter case; the names keep the spelling and order of the package.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "update/android/FileInfo.h"

namespace KarvoSDK::Android {

class FileInfoIndex {
public:
    // False (and nothing added) when the name is already there, letter case ignored.
    bool Add(const std::string& name, FileInfo info);
    const FileInfo* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    const std::vector<std::string>& Names() const { return names_; }
    size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    void clear();
    // Room for `count` names without rehashing.
    void reserve(size_t count);

private:
    std::unordered_map<std::string, FileInfo> byFoldedName_;
    std::vector<std::string> names_;
};

}  // namespace KarvoSDK::Android
