/*
 * Holds the current audio device in one slot, created on first use, that Current() reads and
 * SetCurrent() replaces.
 */
#include "platform/engine/audio/AudioDevice.h"

#include "platform/engine/audio/NullAudioDevice.h"

namespace engine {

namespace {
std::shared_ptr<AudioDevice>& Slot() {
    static std::shared_ptr<AudioDevice> device = std::make_shared<NullAudioDevice>();
    return device;
}
}  // namespace

AudioDevice& AudioDevice::Current() { return *Slot(); }

void AudioDevice::SetCurrent(std::shared_ptr<AudioDevice> device) {
    // Null installs a fresh NullAudioDevice, keeping Current()'s dereference valid; don't hold its
    // earlier references across this call.
    Slot() = device ? std::move(device) : std::make_shared<NullAudioDevice>();
}

}  // namespace engine
