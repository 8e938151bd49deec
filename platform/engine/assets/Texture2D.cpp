#include "platform/engine/assets/Texture2D.h"

#include <stb_image.h>

#include <cstring>
#include <stdexcept>

namespace engine {

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& path, std::span<const uint8_t> bytes) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kPng, 8) != 0)
        throw std::runtime_error("texture " + path + ": not a PNG image");
    int w = 0, h = 0, n = 0;
    uint8_t* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!pixels)
        throw std::runtime_error("texture " + path + ": cannot decode the PNG (" + stbi_failure_reason() + ")");
    std::vector<uint8_t> rgba(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture2D>(path, w, h, std::move(rgba));
}

uint32_t Texture2D::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("texture " + path() + ": pixel outside the image");
    const uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace engine
