/*
 * Plays audio sources through SDL, with two threads sharing one mixer. The engine's calls add,
 * stop and count voices, while SDL's audio thread calls Callback to pull mixed samples. SDL runs
 * the callback under the device lock, so each of the engine's calls takes that lock before
 * touching the mixer.
 */
#include "platform/engine/render/SdlAudioDevice.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

namespace engine::render {

namespace {

// Clips are assets held by shared pointers; the mixer keeps the clip alive while it sounds.
std::shared_ptr<const AudioClip> Hold(const AudioClip& clip) {
    // shared_from_this throws for a clip that no shared pointer owns; the mixer then gets a copy
    // with the same samples.
    try {
        return std::static_pointer_cast<const AudioClip>(clip.shared_from_this());
    } catch (const std::bad_weak_ptr&) {
        return std::make_shared<AudioClip>(clip.Name(), clip.channels(), clip.frequency(), clip.samples());
    }
}

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("cannot start audio output: ") + SDL_GetError());
    SDL_AudioSpec wanted{}, got{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = this;
    // The last 0 allows no changes to the format, so SDL converts if needed and the callback gets
    // 48 kHz stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        // The text is copied before the next SDL call can replace it.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("cannot open the sound output: " + error);
    }
    // SDL opens devices paused; this starts the callback.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing ends the callbacks before mixer_ is destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // length counts bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    device->mixer_.Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioDevice::Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) {
    auto held = Hold(clip);
    SDL_LockAudioDevice(device_);
    mixer_.Play(source.InstanceId(), std::move(held), volume, loop, oneShot);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Stop(const AudioSource& source) {
    SDL_LockAudioDevice(device_);
    mixer_.Stop(source.InstanceId());
    SDL_UnlockAudioDevice(device_);
}

size_t SdlAudioDevice::voiceCount() const {
    SDL_LockAudioDevice(device_);
    size_t n = mixer_.voiceCount();
    SDL_UnlockAudioDevice(device_);
    return n;
}

}  // namespace engine::render
