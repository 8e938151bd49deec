/*
 * Turns the bytes of a WAV or Ogg Vorbis file into the float samples that an AudioClip owns.
 * Decode picks a decoder by the first four bytes, and the decoder builds the whole sample vector
 * before it moves it into a new clip. A fault leaves as an exception carrying the path, so a
 * caller gets either a complete clip or none.
 */
#include "platform/engine/assets/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

// Reads a little-endian number of up to 4 bytes: 0x44 0xAC gives 0xAC44, which is 44100. There is
// no bounds check here, so the caller must know that at + width lies within b.
uint32_t Le(std::span<const uint8_t> b, size_t at, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& path, std::span<const uint8_t> b) {
    auto fail = [&](const std::string& why) { return std::runtime_error("audio " + path + ": " + why); };
    if (b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) throw fail("not a WAV file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, whereas
        // body + size could on a platform with a 32-bit size_t.
        if (size > b.size() - body) throw fail("a chunk runs past the end of the file");
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (size < 16) throw fail("the format chunk is too short");
            format = int(Le(b, body, 2));
            channels = int(Le(b, body + 2, 2));
            rate = int(Le(b, body + 4, 4));
            bits = int(Le(b, body + 14, 2));
            if (format == 0xFFFE && size >= 26) format = int(Le(b, body + 24, 2));  // extensible: sub-format
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            data = b.subspan(body, size);
            haveData = true;
        }
        // RIFF pads chunks to an even length, so a 5-byte body advances by 6. If the last pad byte
        // is absent, at ends one past the end and the loop stops.
        at = body + size + (size & 1);
    }
    if (channels <= 0 || rate <= 0) throw fail("no usable format chunk");
    if (!haveData) throw fail("no data chunk");
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
        throw fail("unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");
    const size_t width = size_t(bits / 8);
    const size_t count = data.size() / width;
    // Drops an incomplete last frame: 7 stored samples in stereo leave 6.
    std::vector<float> samples(count - count % size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t p = i * width;
        if (isFloat) {
            uint32_t raw = Le(data, p, 4);
            float v;
            std::memcpy(&v, &raw, 4);
            // Float files may hold values past full scale, or NaN: kept to the clip's range.
            samples[i] = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes
            // 127/128.
            samples[i] = (float(data[p]) - 128.0f) / 128.0f;
        } else {
            const uint32_t raw = Le(data, p, int(width));
            const int shift = 32 - bits;
            // For 24 bits the shift is 8: 0xFFFFFF moves up to 0xFFFFFF00, and the signed shift
            // back gives -1 instead of 16777215.
            const int32_t v = int32_t(raw << shift) >> shift;  // sign-extend
            samples[i] = float(double(v) / double(1u << (bits - 1)));
        }
    }
    return std::make_shared<AudioClip>(path, channels, rate, std::move(samples));
}

std::shared_ptr<AudioClip> DecodeOgg(const std::string& path, std::span<const uint8_t> b) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    // The result counts frames, not single samples, hence the multiplication by channels below.
    // The library allocates out with malloc, so both the failing and the normal path release it
    // with free.
    const int frames = stb_vorbis_decode_memory(b.data(), int(b.size()), &channels, &rate, &out);
    if (frames < 0 || !out || channels <= 0) {
        std::free(out);
        throw std::runtime_error("audio " + path + ": not a readable Ogg Vorbis stream");
    }
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(out[i]) / 32768.0f;
    std::free(out);
    return std::make_shared<AudioClip>(path, channels, rate, std::move(samples));
}

}  // namespace

AudioClip::AudioClip(std::string path, int channels, int frequency, std::vector<float> samples)
    : Asset(std::move(path), AssetKind::Audio),
      channels_(channels),
      frequency_(frequency),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& path, std::span<const uint8_t> bytes) {
    // The size test comes first so that memcmp never reads past a shorter input. RIFF also holds
    // other content, which is why DecodeWav checks for "WAVE" itself.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(path, bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(path, bytes);
    throw std::runtime_error("audio " + path + ": neither WAV nor Ogg Vorbis");
}

}  // namespace engine
