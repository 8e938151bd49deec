#pragma once
// A decoded sound: interleaved float samples in [-1, 1]. Made from WAV (PCM 8/16/24/32-bit
// integer or 32-bit float) or Ogg Vorbis bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/assets/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    AudioClip(std::string path, int channels, int frequency, std::vector<float> samples);

    // Throws std::runtime_error naming the path and the fault.
    static std::shared_ptr<AudioClip> Decode(const std::string& path, std::span<const uint8_t> bytes);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int64_t frames() const { return channels_ > 0 ? int64_t(samples_.size()) / channels_ : 0; }
    float length() const { return frequency_ > 0 ? float(frames()) / float(frequency_) : 0.0f; }
    const std::vector<float>& samples() const { return samples_; }
    size_t memorySize() const override { return samples_.size() * sizeof(float); }

private:
    int channels_;
    int frequency_;
    std::vector<float> samples_;
};

}  // namespace engine
