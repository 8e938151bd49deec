/*
 * Registers the four RotateMode enumerators with the script class registry under their C++ names,
 * so scripts can name the way a rotation tween turns.
 */
#include "platform/lua/ClassBuilder.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/lua/TweenBindings.h"

namespace engine::tween {

void BindRotateMode(engine::lua::ClassRegistry& classes) {
    classes.Class<RotateMode>("RotateMode")
        .EnumValue("Fast", RotateMode::Fast)
        .EnumValue("FastBeyond360", RotateMode::FastBeyond360)
        .EnumValue("WorldAxisAdd", RotateMode::WorldAxisAdd)
        .EnumValue("LocalAxisAdd", RotateMode::LocalAxisAdd);
}

}  // namespace engine::tween
