#include "platform/lua/ClassBuilder.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/lua/TweenBindings.h"

namespace engine::tween {

void BindLoopType(engine::lua::ClassRegistry& classes) {
    classes.Class<LoopType>("LoopType")
        .StaticProperty("Restart", [] { return static_cast<int>(LoopType::Restart); })
        .StaticProperty("Yoyo", [] { return static_cast<int>(LoopType::Yoyo); });
}

}  // namespace engine::tween
