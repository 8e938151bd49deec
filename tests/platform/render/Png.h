#pragma once
// Reads a PNG file back for pixel probes: 8-bit RGBA, rows top to bottom.
#include <stb/stb_image.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace render_test {

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    static Png Read(const std::string& path) {
        Png png;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4);
        if (!data) throw std::runtime_error("cannot read the PNG \"" + path + "\"");
        png.rgba.assign(data, data + size_t(png.width) * png.height * 4);
        stbi_image_free(data);
        return png;
    }
    struct Pixel {
        int r, g, b, a;
    };
    Pixel At(int x, int y) const {
        const uint8_t* p = &rgba.at((size_t(y) * width + x) * 4);
        return {p[0], p[1], p[2], p[3]};
    }
    // How many pixels of the rectangle (top-left origin) satisfy `test`.
    template <class F>
    int Count(int x, int y, int w, int h, F&& test) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (test(At(i, j))) ++n;
        return n;
    }
};

}  // namespace render_test
