#pragma once
// The headless audio device: nothing is heard; every play and stop is recorded so runs and
// tests can see what played, on which source, how loud and whether it looped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
public:
    struct Played {
        std::string source;  // the source's scene object name
        uint64_t sourceId;   // the source's instance id
        std::string clip;    // the clip's name (its path in its bundle)
        float volume;
        bool loop;
        bool oneShot;
    };

    void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) override;
    void Stop(const AudioSource& source) override;

    const std::vector<Played>& played() const { return played_; }
    // How many times the clip named `clip` was started, on any source.
    int PlayCount(const std::string& clip) const;
    int stopCount() const { return stops_; }
    void Clear() {
        played_.clear();
        stops_ = 0;
    }

private:
    std::vector<Played> played_;
    int stops_ = 0;
};

}  // namespace engine
