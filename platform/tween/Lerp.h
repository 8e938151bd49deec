#pragma once
// Interpolation and addition of the value kinds tweens drive: numbers, 2-, 3- and 4-component
// vectors, colours (channel by channel), rectangles and rotations (quaternions: the shorter
// way round, normalised; adding one turns by it) and texts (the end text written over the start
// text character by character, counted in UTF-16 units and never cut inside one; adding
// appends). `t` may leave 0..1 (overshooting eases).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector4.h"
#include "platform/engine/text/Utf16.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/RectTransform.h"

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
inline Vec4 Lerp(const Vec4& a, const Vec4& b, double t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
}
inline ui::Color Lerp(const ui::Color& a, const ui::Color& b, double t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline ui::Rect Lerp(const ui::Rect& a, const ui::Rect& b, double t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.width, b.width, t), Lerp(a.height, b.height, t)};
}
inline Quaternion Lerp(const Quaternion& a, Quaternion b, double t) {
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};  // the shorter way
    Quaternion q{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 1e-6f ? Quaternion{q.x / n, q.y / n, q.z / n, q.w / n} : b;
}

inline std::string Lerp(const std::string& a, const std::string& b, double t) {
    const size_t n = text::Utf16Length(b);
    const auto written = static_cast<size_t>(
        std::clamp<long long>(std::llround(t * static_cast<double>(n)), 0, static_cast<long long>(n)));
    std::string out = b.substr(0, text::Utf16PrefixBytes(b, written));
    const size_t kept = text::Utf16PrefixBytes(a, written);  // the start text not yet written over
    if (kept < a.size()) out += a.substr(kept);
    return out;
}

template <class T>
requires std::is_arithmetic_v<T> T Add(T a, T b) { return static_cast<T>(a + b); }
inline Vec2 Add(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vec3 Add(const Vec3& a, const Vec3& b) { return a + b; }
inline Vec4 Add(const Vec4& a, const Vec4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline ui::Color Add(const ui::Color& a, const ui::Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline ui::Rect Add(const ui::Rect& a, const ui::Rect& b) {
    return {a.x + b.x, a.y + b.y, a.width + b.width, a.height + b.height};
}
inline Quaternion Add(const Quaternion& a, const Quaternion& b) { return b * a; }
inline std::string Add(const std::string& a, const std::string& b) { return a + b; }

}  // namespace engine::tween
