/*
 * Exposes audio sources to scripts as a kind of Component. The clip, volume and loop members are
 * bound as fields that scripts read and write directly, while isPlaying has a getter alone, so
 * playback is driven through the methods.
 */
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindAudioSource(ClassRegistry& classes) {
    classes.Class<AudioSource>("AudioSource")
        .Base<Component>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
        .Method("Play", &AudioSource::Play)
        .Method("PlayOneShot", [](AudioSource& s, const std::shared_ptr<AudioClip>& c) { s.PlayOneShot(c); })
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace engine::lua
