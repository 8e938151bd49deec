#include "platform/engine/assets/Texture2D.h"

#include <stb_image.h>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// Whether every chunk of the PNG lies inside the bytes, up to IEND. The decoder sizes its
// buffers from the chunk lengths it reads, so a length that runs past the end of a small file
// must be refused before it sees it.
bool ChunksFit(std::span<const uint8_t> b) {
    size_t at = 8;
    while (at + 12 <= b.size()) {
        const size_t length = size_t(b[at]) << 24 | size_t(b[at + 1]) << 16 | size_t(b[at + 2]) << 8 | b[at + 3];
        if (length > b.size() - at - 12) return false;
        if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return false;  // no IEND: cut short
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& path, std::span<const uint8_t> bytes) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kPng, 8) != 0)
        throw std::runtime_error("texture " + path + ": not a PNG image");
    if (!ChunksFit(bytes)) throw std::runtime_error("texture " + path + ": the PNG is cut short or damaged");
    int w = 0, h = 0, n = 0;
    // The header's size is checked before any pixel is decoded: a few hundred bytes of PNG can
    // claim an image of gigabytes.
    if (bytes.size() > size_t(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n))
        throw std::runtime_error("texture " + path + ": cannot decode the PNG (" + stbi_failure_reason() + ")");
    if (w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels)
        throw std::runtime_error("texture " + path + ": " + std::to_string(w) + " x " + std::to_string(h) +
                                 " pixels is larger than a texture may be (" + std::to_string(kMaxSide) +
                                 " per side, " + std::to_string(kMaxPixels) + " pixels); scale the image down");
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
