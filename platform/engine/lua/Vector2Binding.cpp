/*
 * Exposes Vec2 to Lua as the class "Vector2" through one chain of registrations. Add, Sub, Scale
 * and Lerp read their operands through const references and return a new Vec2, so a call leaves
 * its operands as they were. The x and y fields are bound to the members themselves.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/Transform.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindVector2(ClassRegistry& classes) {
    classes.Class<Vec2>("Vector2")
        .Function("New",
                  [](float x, float y) {
                      return Vec2{x, y};
                  })
        .Field("x", &Vec2::x)
        .Field("y", &Vec2::y)
        .StaticProperty("zero",
                        [] {
                            return Vec2{0, 0};
                        })
        .StaticProperty("one",
                        [] {
                            return Vec2{1, 1};
                        })
        .Property("magnitude", [](const Vec2& v) { return std::hypot(v.x, v.y); })
        .Function("Add",
                  [](const Vec2& a, const Vec2& b) {
                      return Vec2{a.x + b.x, a.y + b.y};
                  })
        .Function("Sub",
                  [](const Vec2& a, const Vec2& b) {
                      return Vec2{a.x - b.x, a.y - b.y};
                  })
        .Function("Scale",
                  [](const Vec2& a, float s) {
                      return Vec2{a.x * s, a.y * s};
                  })
        .Function("Distance", [](const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); })
        .Function("Lerp",
                  [](const Vec2& a, const Vec2& b, float t) {
                      // t is not clamped, so values outside 0 to 1 extrapolate: from 2 to 6 with t
                      // = 1.5 gives 2 + 4 * 1.5 = 8.
                      return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                  })
        .ValueEquality()
        .ToString([](const Vec2& v) {
            char t[64];
            // snprintf stops at the buffer's size and still writes the closing zero, so a very
            // long number is cut short.
            std::snprintf(t, sizeof t, "(%.2f, %.2f)", v.x, v.y);
            return std::string(t);
        });
}

}  // namespace engine::lua
