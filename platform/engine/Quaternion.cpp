#include "platform/engine/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kDeg = M_PI / 180.0;

Quaternion AxisAngle(float ax, float ay, float az, double degrees) {
    const double h = degrees * kDeg / 2;
    const float s = static_cast<float>(std::sin(h));
    return {ax * s, ay * s, az * s, static_cast<float>(std::cos(h))};
}

float Wrap360(double d) {
    double r = std::fmod(d, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 359.9995) r = 0;  // keep a full turn from reading as 360
    return static_cast<float>(r);
}

}  // namespace

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quaternion Quaternion::Euler(const Vec3& d) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return AxisAngle(0, 1, 0, d.y) * AxisAngle(1, 0, 0, d.x) * AxisAngle(0, 0, 1, d.z);
}

Vec3 Quaternion::eulerAngles() const {
    // The inverse of Euler above, from the rotation matrix M = Ry * Rx * Rz.
    const double m12 = 2.0 * (y * z - w * x);  // -sin(x)
    const double sx = std::clamp(-m12, -1.0, 1.0);
    const double ex = std::asin(sx);
    double ey, ez;
    if (std::fabs(sx) < 0.9999999) {
        ey = std::atan2(2.0 * (x * z + w * y), 1.0 - 2.0 * (x * x + y * y));
        ez = std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z));
    } else {  // looking straight up or down: put the whole turn on Y
        ey = std::atan2(-2.0 * (x * z - w * y), 1.0 - 2.0 * (y * y + z * z));
        ez = 0;
    }
    return {Wrap360(ex / kDeg), Wrap360(ey / kDeg), Wrap360(ez / kDeg)};
}

Vec3 Quaternion::Rotate(const Vec3& v) const {
    const Quaternion p{v.x, v.y, v.z, 0};
    const Quaternion inv{-x, -y, -z, w};
    const Quaternion r = (*this) * p * inv;
    return {r.x, r.y, r.z};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const double dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return static_cast<float>(2.0 * std::acos(std::min(dot, 1.0)) / kDeg);
}

}  // namespace engine
