/*
 * Drives AudioMixer directly, with no engine or device, and compares the floats it produces
 * exactly. Each test starts voices with Play under a source number, pulls frames through Mix, and
 * uses voiceCount to see which voices are left. Clips of a few samples at rates of 2 or 4 Hz keep
 * every expected value easy to work out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"

using engine::AudioClip;
using engine::AudioMixer;

namespace {

std::shared_ptr<const AudioClip> Clip(int channels, int rate, std::vector<float> samples) {
    return std::make_shared<AudioClip>("clip", channels, rate, std::move(samples));
}

// The output is interleaved stereo whatever the clip's channels, hence two floats per frame.
std::vector<float> Mix(AudioMixer& m, int frames) {
    std::vector<float> out(2 * frames);
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(AudioMixerTest, AMonoClipSoundsOnBothSidesAtItsVolumeAndEndsUnlessItLoops) {
    AudioMixer m(4);
    m.Play(1, Clip(1, 4, {0.5f, -0.5f}), 0.5f, false, false);
    EXPECT_EQ(Mix(m, 3), (std::vector<float>{0.25f, 0.25f, -0.25f, -0.25f, 0, 0}));
    EXPECT_EQ(m.voiceCount(), 0u);

    m.Play(1, Clip(2, 4, {0.1f, 0.2f, 0.3f, 0.4f}), 1, true, false);
    // The clip has two stereo frames, so the third frame wraps round to its first.
    EXPECT_EQ(Mix(m, 3), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f}));
    EXPECT_EQ(m.voiceCount(), 1u);
}

TEST(AudioMixerTest, OneShotsOverlayTheSourcesClipWhichANewPlayReplacesAndStopSilencesAll) {
    AudioMixer m(2);
    m.Play(7, Clip(1, 2, {0.5f, 0.5f, 0.5f, 0.5f}), 1, true, false);
    m.Play(7, Clip(1, 2, {0.25f}), 1, false, true);
    m.Play(8, Clip(1, 2, {0.8f, 0.8f}), 1, false, false);  // another source adds up, clamped
    // Frame 0 sums to 0.5 + 0.25 + 0.8 = 1.55 and frame 1, with the one-shot over, to 0.5 + 0.8 =
    // 1.3; both clamp to 1.
    EXPECT_EQ(Mix(m, 2), (std::vector<float>{1, 1, 1, 1}));
    m.Play(7, Clip(1, 2, {0.125f}), 1, true, false);  // replaces the looping clip
    // Sources 7's one-shot and 8's clip have already ended, so 0.125 alone shows the old loop is
    // gone; otherwise it would be 0.625.
    EXPECT_EQ(Mix(m, 1), (std::vector<float>{0.125f, 0.125f}));
    m.Stop(7);
    EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(AudioMixerTest, AClipIsResampledToTheOutputRate) {
    AudioMixer m(4);
    m.Play(1, Clip(1, 2, {0.1f, 0.2f}), 1, false, false);  // 2 Hz into 4 Hz: each sample twice
    // Samples are repeated, not interpolated: blending would put 0.15 in the second frame.
    EXPECT_EQ(Mix(m, 4), (std::vector<float>{0.1f, 0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f, 0.2f}));
}
