/*
 * Publishes a list of ints as IntList through BindListKind.
 */
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/ListBinding.h"

namespace engine::lua {

void BindIntList(ClassRegistry& classes) { BindListKind<int>(classes, "IntList"); }

}  // namespace engine::lua
