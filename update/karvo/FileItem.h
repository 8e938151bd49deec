#pragma once
// One content file: its name in a storage location, its size and its content hash (the MD5
// digest as 32 lowercase hexadecimal characters). Names and hashes compare exactly, letter
// case included, so an upper-case hash never matches a computed one.
#include <cstdint>
#include <functional>
#include <string>

#include "update/karvo/HashCode.h"

namespace Karvo {

class FileItem {
public:
    FileItem() = default;
    FileItem(std::string name, int64_t size, std::string hash)
        : name(std::move(name)), size(size), hash(std::move(hash)) {}

    // Read-only by convention once constructed.
    std::string name;
    int64_t size = 0;
    std::string hash;

    bool operator==(const FileItem&) const = default;
    // The Cantor pairing of the hash codes of name and hash.
    int32_t HashCode() const { return CantorPair(HashCodeOf(name), HashCodeOf(hash)); }
};

}  // namespace Karvo

template <>
struct std::hash<Karvo::FileItem> {
    size_t operator()(const Karvo::FileItem& f) const { return static_cast<uint32_t>(f.HashCode()); }
};
