#pragma once
// A four-component vector (shader parameters, rectangle offsets, tweened values).
namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vec4&) const = default;
};

}  // namespace engine
