#pragma once
// Fixed sizes for a layout call; what is left out is taken from the content (height, and
// width in a horizontal group) or from the enclosing group (width in a vertical group).
#include <optional>

namespace engine::gui {

struct LayoutOptions {
    std::optional<float> width;
    std::optional<float> height;

    static LayoutOptions Size(float w, float h) { return {w, h}; }
    static LayoutOptions Width(float w) { return {w, std::nullopt}; }
    static LayoutOptions Height(float h) { return {std::nullopt, h}; }
};

}  // namespace engine::gui
