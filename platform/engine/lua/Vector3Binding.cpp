/*
 * Exposes Vec3 to Lua as the class "Vector3" through one chain of registrations. The arithmetic
 * mostly goes through Vec3's own operators, and the functions return new values instead of
 * changing their operands. The magnitude, normalized and Distance entries share one length helper,
 * so they agree on how a length is computed.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/Transform.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {
float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
}  // namespace

void BindVector3(ClassRegistry& classes) {
    classes.Class<Vec3>("Vector3")
        .Function("New",
                  [](float x, float y, std::optional<float> z) {
                      // A call with two numbers gets z = 0: New(1, 2) makes (1, 2, 0).
                      return Vec3{x, y, z.value_or(0)};
                  })
        .Field("x", &Vec3::x)
        .Field("y", &Vec3::y)
        .Field("z", &Vec3::z)
        .StaticProperty("zero",
                        [] {
                            return Vec3{0, 0, 0};
                        })
        .StaticProperty("one",
                        [] {
                            return Vec3{1, 1, 1};
                        })
        .StaticProperty("up",
                        [] {
                            return Vec3{0, 1, 0};
                        })
        .StaticProperty("right",
                        [] {
                            return Vec3{1, 0, 0};
                        })
        .StaticProperty("forward",
                        [] {
                            return Vec3{0, 0, 1};
                        })
        .Property("magnitude", &Length)
        .Property("normalized",
                  [](const Vec3& v) {
                      // Lengths of 1e-6 or less give a default Vec3, which avoids dividing by zero
                      // or blowing up a tiny vector. Otherwise (3, 0, 4) has n = 5 and is scaled
                      // by 0.2 to (0.6, 0, 0.8).
                      const float n = Length(v);
                      return n > 1e-6f ? v * (1 / n) : Vec3{};
                  })
        .Function("Add", [](const Vec3& a, const Vec3& b) { return a + b; })
        .Function("Sub", [](const Vec3& a, const Vec3& b) { return a - b; })
        .Function("Scale", [](const Vec3& a, float s) { return a * s; })
        .Function("Dot", [](const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; })
        .Function("Cross",
                  [](const Vec3& a, const Vec3& b) {
                      // The order of the operands sets the sign: right (1, 0, 0) with up (0, 1, 0)
                      // gives forward (0, 0, 1), and swapping them gives (0, 0, -1).
                      return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
                  })
        .Function("Distance", [](const Vec3& a, const Vec3& b) { return Length(a - b); })
        .Function("Lerp", [](const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; })
        .ValueEquality()
        .ToString([](const Vec3& v) {
            char t[96];
            std::snprintf(t, sizeof t, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
            return std::string(t);
        });
}

}  // namespace engine::lua
