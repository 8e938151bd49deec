#pragma once
// Where text sits in its rectangle.
#include <optional>
#include <string_view>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

const char* TextAnchorName(TextAnchor a);
// The names above, exactly; nothing for others.
std::optional<TextAnchor> ParseTextAnchor(std::string_view name);

}  // namespace engine::ui
