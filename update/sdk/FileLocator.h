#pragma once
// A content file: its location and its name there. Equal when both are equal (names compare
// exactly); hashed by the Cantor pairing a + (l + a)(l + a + 1) / 2 of the location value l and
// the name's hash code a.
#include <cstdint>
#include <functional>
#include <string>

#include "update/karvo/HashCode.h"
#include "update/sdk/Location.h"

namespace KarvoSDK {

struct FileLocator {
    FileLocator() = default;
    FileLocator(Location location, std::string filename) : location(location), filename(std::move(filename)) {}

    Location location = Location::Initial;
    std::string filename;

    bool operator==(const FileLocator&) const = default;
    int32_t HashCode() const { return Karvo::CantorPair(static_cast<int32_t>(location), Karvo::HashCodeOf(filename)); }
};

}  // namespace KarvoSDK

template <>
struct std::hash<KarvoSDK::FileLocator> {
    size_t operator()(const KarvoSDK::FileLocator& f) const { return static_cast<uint32_t>(f.HashCode()); }
};
