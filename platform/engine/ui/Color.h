#pragma once
// An RGBA colour with float channels in 0..1, as UI elements and the immediate-mode GUI use it.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    bool operator==(const Color&) const = default;
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // "#RRGGBBAA" or "#RRGGBB" (alpha 1), hex digits in either case; nothing for anything else.
    static std::optional<Color> ParseHex(std::string_view text);
    // [r, g, b] or [r, g, b, a] with numbers in 0..1, or a hex string as above.
    static std::optional<Color> FromJson(const nlohmann::json& value);
    // "#RRGGBBAA", each channel rounded to the nearest of 256 steps.
    std::string ToHex() const;
};

}  // namespace engine::ui
