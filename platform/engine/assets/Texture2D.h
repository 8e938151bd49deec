#pragma once
// A decoded image: width x height pixels, 8-bit RGBA, rows top to bottom. Made from PNG bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/assets/Asset.h"

namespace engine {

class Texture2D final : public Asset {
public:
    Texture2D(std::string path, int width, int height, std::vector<uint8_t> rgba)
        : Asset(std::move(path), AssetKind::Texture), width_(width), height_(height), rgba_(std::move(rgba)) {}

    // Larger images are refused before decoding.
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t(8192) * 4096;

    // Throws std::runtime_error naming the path and the fault.
    static std::shared_ptr<Texture2D> Decode(const std::string& path, std::span<const uint8_t> bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    // The pixel at (x, y) as 0xRRGGBBAA.
    uint32_t PixelAt(int x, int y) const;
    size_t memorySize() const override { return rgba_.size(); }

private:
    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
};

}  // namespace engine
