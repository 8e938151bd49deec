#pragma once
// Interpolation and addition of the value kinds tweens drive: numbers, 2- and 3-component
// vectors and colours (channel by channel). `t` may leave 0..1 (overshooting eases).
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "platform/engine/Transform.h"
#include "platform/engine/ui/Color.h"

namespace engine::tween {

template <class T>
requires std::is_arithmetic_v<T> T Lerp(T a, T b, double t) {
    const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(std::llround(v));
    else
        return static_cast<T>(v);
}
inline Vec2 Lerp(const Vec2& a, const Vec2& b, double t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, double t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline ui::Color Lerp(const ui::Color& a, const ui::Color& b, double t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

template <class T>
requires std::is_arithmetic_v<T> T Add(T a, T b) { return static_cast<T>(a + b); }
inline Vec2 Add(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vec3 Add(const Vec3& a, const Vec3& b) { return a + b; }
inline ui::Color Add(const ui::Color& a, const ui::Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

}  // namespace engine::tween
