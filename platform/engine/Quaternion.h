#pragma once
// A rotation as a unit quaternion, convertible to and from the Euler degrees a Transform keeps
// (applied Z, then X, then Y).
#include "platform/engine/Transform.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    bool operator==(const Quaternion&) const = default;
    static Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(const Vec3& degrees);
    // Degrees in 0..360 on each axis.
    Vec3 eulerAngles() const;
    Quaternion operator*(const Quaternion& o) const;
    Vec3 Rotate(const Vec3& v) const;
    // The angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
};

}  // namespace engine
