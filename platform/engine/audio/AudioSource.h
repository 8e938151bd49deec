#pragma once
// A sound channel on a scene object: its own clip (played from the start, once or looping)
// plus one-shot clips overlaid on whatever it plays. Playback time is the engine's real time;
// a clip that is not looping is playing until its length has passed.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/assets/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;

    // Starts `clip` from the beginning (nothing without a clip).
    void Play();
    // Plays `oneShot` once at volume * volumeScale over what the source plays; `clip` is kept.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the source's clip and its one-shots.
    void Stop();
    // Whether the source's clip or any one-shot is still sounding.
    bool isPlaying() const;

    void OnDestroy() override;

private:
    static double Now();
    bool clipPlaying_ = false;
    double clipStart_ = 0;
    std::shared_ptr<AudioClip> startedClip_;
    std::vector<double> oneShotEnds_;
};

}  // namespace engine
