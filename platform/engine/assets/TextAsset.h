#pragma once
// Text or raw bytes, as stored.
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/AssetBytes.h"

namespace engine {

class TextAsset final : public Asset {
public:
    TextAsset(std::string path, AssetBytes bytes) : Asset(std::move(path), AssetKind::Text), bytes_(std::move(bytes)) {}
    std::span<const uint8_t> bytes() const { return bytes_; }
    // The bytes as UTF-8 text, a leading byte-order mark dropped.
    std::string text() const {
        size_t skip = bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF ? 3 : 0;
        return std::string(bytes_.begin() + skip, bytes_.end());
    }
    size_t memorySize() const override { return bytes_.size(); }

private:
    AssetBytes bytes_;
};

}  // namespace engine
