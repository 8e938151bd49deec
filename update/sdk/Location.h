#pragma once
// Where a content file lives.
#include <cstdint>
#include <string>

namespace KarvoSDK {

enum class Location : int32_t {
    // Shipped inside the installed package; read-only.
    Initial = 1,
    // The live content overlay, which wins over the package; also holds its own "_list" and
    // the apply flag ".apply".
    Download = 2,
    // The staging area of an update in progress: files named N + ".update" and the update
    // plan "info" with its signature.
    Update = 3,
};

inline std::string LocationName(Location location) {
    switch (location) {
        case Location::Initial:
            return "Initial";
        case Location::Download:
            return "Download";
        case Location::Update:
            return "Update";
    }
    return "Location(" + std::to_string(static_cast<int32_t>(location)) + ")";
}

}  // namespace KarvoSDK
