#pragma once
// The audio device of window mode: plays what audio sources start on the machine's sound
// output through SDL's audio (48 kHz stereo float), mixed by an AudioMixer on SDL's audio
// thread. Headless runs keep the recording null device instead.
#include <memory>

#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioMixer.h"

namespace engine::render {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kRate = 48000;

    // Opens the default output. Throws std::runtime_error naming SDL's reason when there is none.
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) override;
    void Stop(const AudioSource& source) override;
    size_t voiceCount() const;

private:
    static void Callback(void* self, unsigned char* stream, int length);
    unsigned device_ = 0;
    AudioMixer mixer_{kRate};
};

}  // namespace engine::render
