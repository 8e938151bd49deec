#pragma once
// Placement of a scene object relative to its parent: position, rotation (Euler degrees,
// applied Z, then X, then Y) and scale. World values compose through the parents.
#include <array>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

// Row-major 3x3 linear part of a placement.
using Mat3 = std::array<float, 9>;

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 localPosition{};
    Vec3 localEulerAngles{};
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;  // world position
    void SetPosition(const Vec3& world);
    Mat3 WorldLinear() const;  // rotation and scale down from the root

    SceneObject& sceneObject() const { return owner_; }

private:
    SceneObject& owner_;
};

Mat3 EulerToMatrix(const Vec3& degrees);
Vec3 Mul(const Mat3& m, const Vec3& v);
Mat3 Mul(const Mat3& a, const Mat3& b);
bool Invert(const Mat3& m, Mat3& out);

}  // namespace engine
