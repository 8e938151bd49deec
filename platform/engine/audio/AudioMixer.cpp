/*
 * Keeps a list of playing voices and renders them on demand into a stereo buffer. Play adds a
 * voice, Stop removes the voices of one source, and Mix advances the position kept in each voice,
 * so consecutive calls continue where the last one ended.
 */
#include "platform/engine/audio/AudioMixer.h"

#include <algorithm>

#include "platform/engine/assets/AudioClip.h"

namespace engine {

void AudioMixer::Play(uint64_t sourceId, std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool oneShot) {
    if (!clip || clip->frames() <= 0 || clip->frequency() <= 0) return;
    if (!oneShot) std::erase_if(voices_, [sourceId](const Voice& v) { return v.source == sourceId && !v.oneShot; });
    voices_.push_back({sourceId, std::move(clip), volume, loop && !oneShot, oneShot});
}

void AudioMixer::Stop(uint64_t sourceId) {
    std::erase_if(voices_, [sourceId](const Voice& v) { return v.source == sourceId; });
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& v : voices_) {
        const AudioClip& clip = *v.clip;
        const int channels = clip.channels();
        const int64_t length = clip.frames();
        // Clip frames per output frame: a 22050 Hz clip at an output rate of 44100 gives 0.5, so
        // truncating the position plays each clip frame twice.
        const double step = double(clip.frequency()) / rate_;
        const float* samples = clip.samples().data();
        for (int i = 0; i < frames; ++i) {
            auto at = static_cast<int64_t>(v.position);
            if (at >= length) {
                if (!v.loop) break;
                // Subtracting the length, instead of setting 0, keeps the fractional overshoot, so
                // the loop does not drift.
                v.position -= double(length);
                at = static_cast<int64_t>(v.position);
            }
            const float* frame = samples + at * channels;
            float left = frame[0], right = channels > 1 ? frame[1] : frame[0];
            out[2 * i] += left * v.volume;
            out[2 * i + 1] += right * v.volume;
            v.position += step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= double(v.clip->frames()); });
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
