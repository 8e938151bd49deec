/*
 * Exposes Vec4 to Lua as the class "Vector4", with a constructor function, its four fields,
 * equality and a text form, but no arithmetic.
 */
#include <cstdio>
#include <string>

#include "platform/engine/Vector4.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindVector4(ClassRegistry& classes) {
    classes.Class<Vec4>("Vector4")
        .Function("New",
                  [](float x, float y, float z, float w) {
                      return Vec4{x, y, z, w};
                  })
        .Field("x", &Vec4::x)
        .Field("y", &Vec4::y)
        .Field("z", &Vec4::z)
        .Field("w", &Vec4::w)
        .StaticProperty("zero", [] { return Vec4{}; })
        .ValueEquality()
        .ToString([](const Vec4& v) {
            char t[128];
            // The components are printed with two decimals, so different vectors can have the same
            // text; compare the values instead.
            std::snprintf(t, sizeof t, "(%.2f, %.2f, %.2f, %.2f)", v.x, v.y, v.z, v.w);
            return std::string(t);
        });
}

}  // namespace engine::lua
