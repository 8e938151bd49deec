/*
 * Publishes the AudioType enumerators to scripts under their C++ names; an enumerator added to the
 * enum needs its own EnumValue entry here before scripts can name it.
 */
#include "platform/engine/audio/AudioType.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindAudioType(ClassRegistry& classes) {
    classes.Class<AudioType>("AudioType")
        .EnumValue("Unknown", AudioType::Unknown)
        .EnumValue("Wav", AudioType::Wav)
        .EnumValue("OggVorbis", AudioType::OggVorbis)
        .EnumValue("Mpeg", AudioType::Mpeg);
}

}  // namespace engine::lua
