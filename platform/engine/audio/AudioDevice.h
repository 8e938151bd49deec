#pragma once
// Where audio sources send what they play. The current device is process-wide: a headless
// run uses the null device, which plays nothing and counts what was played.
#include <memory>
#include <string>

namespace engine {

class AudioClip;
class AudioSource;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // `source` starts `clip` at `volume`: its own clip (looping or not), or a one-shot overlay.
    virtual void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) = 0;
    // Everything `source` plays stops.
    virtual void Stop(const AudioSource& source) = 0;

    // The device sources play on; a NullAudioDevice until another is set.
    static AudioDevice& Current();
    static void SetCurrent(std::shared_ptr<AudioDevice> device);
};

}  // namespace engine
