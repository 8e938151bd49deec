#pragma once
// Turns an entry's bytes into the asset of its kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/assets/Asset.h"

namespace engine {

struct AssetDecoder {
    // Throws std::runtime_error naming the path and the fault.
    static std::shared_ptr<Asset> Decode(const BundleEntry& entry, std::vector<uint8_t> bytes);
};

}  // namespace engine
