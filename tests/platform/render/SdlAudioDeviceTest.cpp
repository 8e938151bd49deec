// The window's sound output on SDL's silent "dummy" driver: sources start and stop voices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/SdlAudioDevice.h"

TEST(SdlAudioDeviceTest, SourcesStartVoicesThatStopEndsAndAOneShotOverlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::EngineOptions o;
    o.clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng(o);
    auto device = std::make_shared<engine::render::SdlAudioDevice>();
    engine::AudioDevice::SetCurrent(device);
    auto source = engine::SceneObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    source->clip = std::make_shared<engine::AudioClip>("Beep", 1, 48000, std::vector<float>(48000 * 10, 0.1f));
    source->loop = true;
    source->Play();
    source->PlayOneShot(source->clip, 0.5f);
    EXPECT_EQ(device->voiceCount(), 2u);
    source->Play();  // the source's own clip starts again: still one of it
    EXPECT_EQ(device->voiceCount(), 2u);
    source->Stop();
    EXPECT_EQ(device->voiceCount(), 0u);
    engine::AudioDevice::SetCurrent(nullptr);
}
