/*
 * Publishes the ForceMode enumerators to scripts under their C++ names, so a script passes a named
 * mode where the engine expects the enum.
 */
#include "platform/engine/ForceMode.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindForceMode(ClassRegistry& classes) {
    classes.Class<ForceMode>("ForceMode")
        .EnumValue("Force", ForceMode::Force)
        .EnumValue("Acceleration", ForceMode::Acceleration)
        .EnumValue("Impulse", ForceMode::Impulse)
        .EnumValue("VelocityChange", ForceMode::VelocityChange);
}

}  // namespace engine::lua
