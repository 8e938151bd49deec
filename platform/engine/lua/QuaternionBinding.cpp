/*
 * Gives scripts a rotation value built from raw components or Euler angles. Operators are offered
 * as named functions, so Mul(a, b) is a * b in that order. Equality compares values, not object
 * identity.
 */
#include <cstdio>
#include <string>

#include "platform/engine/Quaternion.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindQuaternion(ClassRegistry& classes) {
    classes.Class<Quaternion>("Quaternion")
        .Function("New",
                  [](float x, float y, float z, float w) {
                      return Quaternion{x, y, z, w};
                  })
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .StaticProperty("identity", &Quaternion::Identity)
        .Function("Euler",
                  [](float x, float y, float z) {
                      // Gathers three script numbers into the single vector that Quaternion::Euler
                      // takes.
                      return Quaternion::Euler({x, y, z});
                  })
        .Function("Angle", &Quaternion::Angle)
        .Function("Mul", [](const Quaternion& a, const Quaternion& b) { return a * b; })
        .Property("eulerAngles", &Quaternion::eulerAngles)
        .Method("Rotate", &Quaternion::Rotate)
        .ValueEquality()
        .ToString([](const Quaternion& q) {
            char t[128];
            // Prints (0, 0, 0, 1) as "(0.000, 0.000, 0.000, 1.000)". The size limit cuts overlong
            // text instead of overrunning the buffer.
            std::snprintf(t, sizeof t, "(%.3f, %.3f, %.3f, %.3f)", q.x, q.y, q.z, q.w);
            return std::string(t);
        });
}

}  // namespace engine::lua
