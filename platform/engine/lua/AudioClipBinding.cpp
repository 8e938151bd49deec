#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindAudioClip(ClassRegistry& classes) {
    classes.Class<AudioClip>("AudioClip")
        .Base<Object>()
        .Property("length", [](const AudioClip& c) { return c.length(); })
        .Property("channels", [](const AudioClip& c) { return c.channels(); })
        .Property("frequency", [](const AudioClip& c) { return c.frequency(); });
}

}  // namespace engine::lua
