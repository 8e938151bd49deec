// Fuzz target: the sound decoder (WAV: PCM 8/16/24/32-bit and float; Ogg Vorbis) on arbitrary
// bytes. A clip either decodes to whole frames of samples in [-1, 1] or is refused with a
// std::runtime_error; never a crash, a read past the bytes or an unbounded allocation.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/engine/assets/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto clip = engine::AudioClip::Decode("fuzz.wav", std::span<const uint8_t>(data, size));
        if (clip->channels() <= 0 || clip->frequency() <= 0) std::abort();
        if (clip->samples().size() % size_t(clip->channels()) != 0) std::abort();
        for (float s : clip->samples())
            if (!(s >= -1.0f && s <= 1.0f)) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
