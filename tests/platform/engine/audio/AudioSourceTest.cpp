// Audio sources on the null device: what is recorded as played, one-shot overlays and when a
// source stops sounding, on a manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/NullAudioDevice.h"

namespace {

// Silent mono at 100 Hz, since only the length counts here: 0.5 s makes 50 samples.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds) {
    return std::make_shared<engine::AudioClip>(name, 1, 100, std::vector<float>(size_t(seconds * 100), 0.0f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the clock and device already exist. The
    // engine is made before the scene object, and the device is current before any test plays a
    // sound.
    AudioSourceTest() {
        engine::EngineOptions o;
        o.clock = clock;
        eng = std::make_unique<engine::Engine>(o);
        engine::AudioDevice::SetCurrent(device);
        source = engine::SceneObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    }
    // The current device is shared beyond this fixture, so it is cleared to keep one test's
    // recorder from reaching the next.
    ~AudioSourceTest() override { engine::AudioDevice::SetCurrent(nullptr); }
    // Moves time first and then runs a single frame, so the whole interval passes in one step.
    void Seconds(double s) {
        clock->Advance(s);
        eng->Step();
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::NullAudioDevice> device = std::make_shared<engine::NullAudioDevice>();
    std::shared_ptr<engine::AudioSource> source;
};

TEST_F(AudioSourceTest, PlayRecordsTheClipVolumeAndLoopAndEndsAfterItsLength) {
    source->clip = Clip("music", 2.0);
    source->volume = 0.5f;
    source->Play();
    ASSERT_EQ(device->played().size(), 1u);
    const auto& p = device->played()[0];
    EXPECT_EQ(p.source, "Speaker");
    EXPECT_EQ(p.clip, "music");
    EXPECT_FLOAT_EQ(p.volume, 0.5f);
    EXPECT_FALSE(p.loop);
    EXPECT_FALSE(p.oneShot);
    Seconds(1.5);
    EXPECT_TRUE(source->isPlaying());
    // Now 2.5 s after Play, past the 2 s clip.
    Seconds(1.0);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    Seconds(100);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Only the explicit Stop is counted; the first clip running out on its own did not reach the
    // device as a stop.
    EXPECT_EQ(device->stopCount(), 1);
}

TEST_F(AudioSourceTest, OneShotOverlaysWithoutReplacingTheClip) {
    source->clip = Clip("music", 10.0);
    source->loop = true;
    source->Play();
    auto click = Clip("click", 0.5);
    source->PlayOneShot(click, 0.5f);
    source->PlayOneShot(click);
    EXPECT_EQ(source->clip->Name(), "music");
    EXPECT_EQ(device->PlayCount("click"), 2);
    // Index 0 is the music, so 1 is the first click, the one played at half volume.
    EXPECT_TRUE(device->played()[1].oneShot);
    EXPECT_FLOAT_EQ(device->played()[1].volume, 0.5f);

    source->Stop();
    source->PlayOneShot(click);
    // With the music stopped, the one-shot alone keeps the source playing. It lasts 0.5 s, so the
    // 0.6 s step ends it, and the looping clip still assigned to the source does not start again.
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
    source->Play();
    // A null one-shot is ignored: it neither throws nor leaves a record on the device.
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(device->played().empty());
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
