#pragma once
// The package reader's index: entry names (relative to its base folder) to where their bytes
// are. Lookups ignore letter case; the names keep the spelling and order of the package.
// The names live in a few large blocks owned by the index and the lookup table is an open
// addressed array of entry numbers, so adding a name allocates nothing once reserve() has
// made room for it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "update/android/FileInfo.h"

namespace KarvoSDK::Android {

class FileInfoIndex {
public:
    // False (and nothing added) when the name is already there, letter case ignored.
    bool Add(std::string_view name, FileInfo info);
    const FileInfo* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Valid as long as the index lives (moving it keeps them valid).
    const std::vector<std::string_view>& Names() const { return names_; }
    size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    void clear();
    // Room for `count` more names of `nameBytes` bytes in all without allocating again.
    void reserve(size_t count, size_t nameBytes = 0);

private:
    struct Entry {
        uint64_t hash;
        FileInfo info;
    };
    // The slot where `name` (of hash `hash`) is, or the empty slot where it would go.
    size_t Slot(std::string_view name, uint64_t hash) const;
    void Rehash(size_t slots);
    std::string_view Keep(std::string_view name);

    std::vector<std::string_view> names_;
    std::vector<Entry> entries_;  // in the order of names_
    // Entry number + 1 in the low half, the top of its hash in the high half (so most probes do
    // not look at the entry); 0 for an empty slot. A power of two long.
    std::vector<uint64_t> slots_;
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size;
        size_t used;
    };
    void AddBlock(size_t size);
    size_t FreeBytes() const { return blocks_.empty() ? 0 : blocks_.back().size - blocks_.back().used; }

    std::vector<Block> blocks_;  // names are copied into the last one
};

}  // namespace KarvoSDK::Android
