/*
 * Recognises greyscale shaders by name and turns single colours or whole pixel buffers grey.
 */
#include "platform/engine/render/Greyscale.h"

namespace engine::render {

bool IsGreyShader(std::string_view shaderName) {
    return shaderName == "Custom/UI-Gray" || shaderName == "UI/Grayscale";
}

ui::Color Greyscale(ui::Color c) {
    float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {y, y, y, c.a};
}

void GreyscaleRgba(std::vector<uint8_t>& p) {
    for (size_t i = 0; i + 3 < p.size(); i += 4) {
        // Adding 500 rounds to nearest: (255, 0, 0) gives 76745 / 1000 = 76.
        auto y = static_cast<uint8_t>((299 * p[i] + 587 * p[i + 1] + 114 * p[i + 2] + 500) / 1000);
        p[i] = p[i + 1] = p[i + 2] = y;
    }
}

}  // namespace engine::render
