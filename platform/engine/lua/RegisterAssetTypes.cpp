/*
 * Makes text assets, audio clips and audio sources usable from scripts by describing each to the
 * class registry. The two asset types build on Object and are given getters alone, so scripts can
 * read them but have no setter to change them through. AudioSource builds on Component and adds
 * playback calls.
 */
#include "platform/engine/lua/RegisterAssetTypes.h"

#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void RegisterAssetTypes(ClassRegistry& classes) {
    classes.Class<TextAsset>("TextAsset")
        .Base<Object>()
        .Property("text", [](const TextAsset& t) { return t.text(); })
        .Property("bytes", [](const TextAsset& t) { return t.bytes(); });

    classes.Class<AudioClip>("AudioClip")
        .Base<Object>()
        .Property("length", [](const AudioClip& c) { return c.length(); })
        .Property("channels", [](const AudioClip& c) { return c.channels(); })
        .Property("frequency", [](const AudioClip& c) { return c.frequency(); });

    // The fields are bound as member pointers with no accessor in between, while PlayOneShot goes
    // through a lambda that fixes its script form to a single clip argument.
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
