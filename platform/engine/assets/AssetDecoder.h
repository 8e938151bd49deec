#pragma once
// Turns an entry's bytes into the asset of its kind.
#include <memory>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/AssetBytes.h"

namespace engine {

struct AssetDecoder {
    // Text keeps `bytes` as they are; the other kinds decode them and let them go. Throws
    // std::runtime_error naming the path and the fault.
    static std::shared_ptr<Asset> Decode(const BundleEntry& entry, AssetBytes bytes);
};

}  // namespace engine
