/*
 * Offers the host's platform values to scripts as an enum whose value names come from
 * PlatformName.
 */
#include "platform/engine/Application.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindRuntimePlatform(ClassRegistry& classes) {
    auto cls = classes.Class<RuntimePlatform>("RuntimePlatform");
    // A platform missing from this list has no name in scripts, so a new one must be added here
    // too.
    for (auto p : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsPlayer,
                   RuntimePlatform::WindowsEditor, RuntimePlatform::LinuxPlayer, RuntimePlatform::LinuxEditor})
        cls.EnumValue(PlatformName(p), p);
}

}  // namespace engine::lua
