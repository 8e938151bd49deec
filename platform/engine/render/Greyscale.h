#pragma once
// The greyscale look of the grey UI material: every colour becomes its luminance (Rec. 601
// weights), with equal red, green and blue; alpha is kept.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Color.h"

namespace engine::render {

// The shader names that draw greyscale: the content's grey UI shader and the engine's own.
bool IsGreyShader(std::string_view shaderName);
ui::Color Greyscale(ui::Color c);
// In place, over 8-bit RGBA pixels.
void GreyscaleRgba(std::vector<uint8_t>& pixels);

}  // namespace engine::render
