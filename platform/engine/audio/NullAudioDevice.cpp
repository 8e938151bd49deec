/*
 * Records each play as an entry of copied values, so the list stays readable after the source and
 * clip are gone, and only counts stops; PlayCount scans the list by clip name.
 */
#include "platform/engine/audio/NullAudioDevice.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioSource.h"

namespace engine {

void NullAudioDevice::Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) {
    played_.push_back({source.sceneObject().Name(), source.InstanceId(), clip.Name(), volume, loop, oneShot});
}

void NullAudioDevice::Stop(const AudioSource&) { ++stops_; }

int NullAudioDevice::PlayCount(const std::string& clip) const {
    int n = 0;
    for (auto& p : played_) n += p.clip == clip;
    return n;
}

}  // namespace engine
