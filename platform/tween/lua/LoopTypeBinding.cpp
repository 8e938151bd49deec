/*
 * Exposes LoopType to Lua with its values listed by hand, so a new one must be added here too.
 */
#include "platform/lua/ClassBuilder.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/lua/TweenBindings.h"

namespace engine::tween {

void BindLoopType(engine::lua::ClassRegistry& classes) {
    classes.Class<LoopType>("LoopType").EnumValue("Restart", LoopType::Restart).EnumValue("Yoyo", LoopType::Yoyo);
}

}  // namespace engine::tween
