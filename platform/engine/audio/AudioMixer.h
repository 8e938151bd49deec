#pragma once
// Mixes what audio sources play into one stereo stream of float samples: each voice is a clip
// from its start (looping or not) at a volume, resampled to the output rate, mono clips on
// both sides. A source's own clip replaces the one it played before; one-shots overlay it.
// Not thread-safe: the audio device that owns it locks around every call.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

class AudioMixer {
public:
    explicit AudioMixer(int outputRate) : rate_(outputRate) {}

    void Play(uint64_t sourceId, std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool oneShot);
    void Stop(uint64_t sourceId);
    // Fills `frames` stereo frames (2 * frames floats), adding every voice and clamping to
    // [-1, 1]; voices that reached their end are dropped.
    void Mix(float* out, int frames);
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        uint64_t source;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        bool oneShot;
        double position = 0;  // in the clip's sample frames
    };
    int rate_;
    std::vector<Voice> voices_;
};

}  // namespace engine
