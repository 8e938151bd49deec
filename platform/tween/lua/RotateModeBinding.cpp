#include "platform/lua/ClassBuilder.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/lua/TweenBindings.h"

namespace engine::tween {

void BindRotateMode(engine::lua::ClassRegistry& classes) {
    classes.Class<RotateMode>("RotateMode")
        .StaticProperty("Fast", [] { return static_cast<int>(RotateMode::Fast); })
        .StaticProperty("FastBeyond360", [] { return static_cast<int>(RotateMode::FastBeyond360); })
        .StaticProperty("WorldAxisAdd", [] { return static_cast<int>(RotateMode::WorldAxisAdd); })
        .StaticProperty("LocalAxisAdd", [] { return static_cast<int>(RotateMode::LocalAxisAdd); });
}

}  // namespace engine::tween
