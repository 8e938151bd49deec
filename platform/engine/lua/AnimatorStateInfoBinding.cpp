/*
 * Exposes AnimatorStateInfo to Lua for inspection: the four fields are registered read-only, so
 * scripts can read them and call IsName but not assign to them.
 */
#include "platform/engine/Animator.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindAnimatorStateInfo(ClassRegistry& classes) {
    using engine::lua::Access;
    classes.Class<AnimatorStateInfo>("AnimatorStateInfo")
        .Field("name", &AnimatorStateInfo::name, Access::ReadOnly)
        .Field("length", &AnimatorStateInfo::length, Access::ReadOnly)
        .Field("normalizedTime", &AnimatorStateInfo::normalizedTime, Access::ReadOnly)
        .Field("loop", &AnimatorStateInfo::loop, Access::ReadOnly)
        .Method("IsName", &AnimatorStateInfo::IsName);
}

}  // namespace engine::lua
