// The sound manager's three channels on the null audio device and its clip table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/sound/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "tests/support/TempDir.h"

namespace {

using ::testing::ElementsAre;

// Builds a silent clip. The tests tell clips apart by name in the device's play list and by
// pointer in the clip table, so the samples carry no meaning.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, 1, 100, std::vector<float>(100, 0.0f));
}

// Each test gets its own engine, device and sound manager. The constructor steps the engine once,
// so when a test body starts the three channels exist and can be used at once.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.persistentDataPath = dir / "data";
        eng = std::make_unique<engine::Engine>(o);
        // Installed before the component is created, so that plays from the manager land in the
        // list that PlayedOn reads.
        engine::AudioDevice::SetCurrent(device);
        sound = engine::SceneObject::Create("AppMain")->AddComponent<SoundManager>();
        clock->Advance(1.0 / 60);
        eng->Step();  // first enable: the channels
    }
    // The current device is static state shared by the whole process. It is cleared here, before
    // the members are destroyed, so the next test does not inherit this one.
    ~SoundManagerTest() override { engine::AudioDevice::SetCurrent(nullptr); }

    // "clip@volume" for each play on `source`.
    std::vector<std::string> PlayedOn(const std::shared_ptr<engine::AudioSource>& source) const {
        std::vector<std::string> out;
        // Entries come in play order. A one-shot gives "click once", a looping play "town_bgm
        // loop", and anything else the bare clip name; a play that is both counts as "once".
        for (auto& p : device->played())
            if (p.sourceId == source->InstanceId())
                out.push_back(p.clip + (p.oneShot ? " once" : p.loop ? " loop" : ""));
        return out;
    }

    // Declared before the engine and so destroyed after it, because the engine's data path lies
    // inside this folder.
    testing_support::TempDir dir;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::NullAudioDevice> device = std::make_shared<engine::NullAudioDevice>();
    std::shared_ptr<SoundManager> sound;
};

TEST_F(SoundManagerTest, ChannelsAreMadeOnFirstEnableWithTheirVolumes) {
    ASSERT_TRUE(sound->_audio_bgm && sound->_audio_ui && sound->_audio_voice);
    EXPECT_FLOAT_EQ(sound->_audio_bgm->volume, 0.2f);
    EXPECT_FLOAT_EQ(sound->_audio_ui->volume, 0.042f);
    EXPECT_FLOAT_EQ(sound->_audio_voice->volume, 0.042f);
    EXPECT_EQ(&sound->_audio_bgm->sceneObject(), &sound->sceneObject());
}

TEST_F(SoundManagerTest, MusicWithAMatchingNameIsNotRestartedAndCanPlayFalseStopsIt) {
    // The clip's name, town_bgm, is the file name in the path without its folder and extension.
    // The calls below rely on that pairing.
    auto town = Clip("town_bgm");
    sound->PlayBacksound("music/town_bgm.ogg", true, town);
    sound->PlayBacksound("music/town_bgm.ogg", true, town);  // same music: kept, not restarted
    EXPECT_THAT(PlayedOn(sound->_audio_bgm), ElementsAre("town_bgm loop"));
    sound->PlayBacksound("music/battle.ogg", true, Clip("battle"));
    EXPECT_THAT(PlayedOn(sound->_audio_bgm), ElementsAre("town_bgm loop", "battle loop"));
    // With false the call acts as a stop, even though it names the music that is playing and hands
    // over a clip.
    sound->PlayBacksound("music/battle.ogg", false, Clip("battle"));
    EXPECT_FALSE(sound->_audio_bgm->clip);
    EXPECT_FALSE(sound->_audio_bgm->isPlaying());
}

TEST_F(SoundManagerTest, EffectsFollowTheSettingWhilePlayClipAlwaysPlays) {
    auto click = Clip("click");
    auto hello = Clip("hello");
    struct Case {
        std::optional<int> setting;
        bool allowed;
    };
    // Settings stay in the engine from one round to the next and are not removed, so the case
    // without a stored value has to come first. No value and 1 allow effects; 0 and 2 do not.
    for (Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        device->Clear();
        if (c.setting) eng->settings().SetInt(SoundManager::kSoundEffectKey, *c.setting);
        EXPECT_EQ(sound->CanPlaySoundEffect(), c.allowed);
        sound->Play(click);
        sound->PlayVoice(hello);
        // Counted before the unconditional calls below, so 2 means one effect and one voice. In
        // the refused cases the list is still empty here, so what back() finds next must come from
        // PlayClip and PlayVoiceClip.
        EXPECT_EQ(device->played().size(), c.allowed ? 2u : 0u);
        sound->PlayClip(click);
        sound->PlayVoiceClip(hello);
        EXPECT_THAT(PlayedOn(sound->_audio_ui).back(), "click once");
        EXPECT_THAT(PlayedOn(sound->_audio_voice).back(), "hello once");
    }
    auto music = Clip("music");
    sound->PlayBacksound("music", true, music);  // the setting (now 2) leaves music alone
    EXPECT_TRUE(sound->_audio_bgm->isPlaying());
}

// All three channels are started first, so each stop can be checked against one that should keep
// running.
TEST_F(SoundManagerTest, StopsEndTheirOwnChannelOnly) {
    sound->PlayBacksound("m", true, Clip("m"));
    sound->PlayClip(Clip("click"));
    sound->PlayVoiceClip(Clip("hello"));
    sound->StopEffect();
    EXPECT_FALSE(sound->_audio_ui->isPlaying());
    EXPECT_TRUE(sound->_audio_voice->isPlaying());
    sound->StopVoice();
    EXPECT_FALSE(sound->_audio_voice->isPlaying());
    EXPECT_TRUE(sound->_audio_bgm->isPlaying());
    sound->StopBackGround();
    EXPECT_FALSE(sound->_audio_bgm->isPlaying());
    EXPECT_FALSE(sound->_audio_bgm->clip);
}

TEST_F(SoundManagerTest, ClipTableKeepsTheFirstAndReplacesThroughProLoading) {
    auto first = Clip("a"), second = Clip("b"), third = Clip("c");
    sound->Add("sfx/hit", first);
    sound->Add("sfx/hit", second);
    // A null clip reads back as null, the same answer as a path without a clip would give.
    sound->Add("sfx/none", nullptr);
    EXPECT_EQ(sound->Get("sfx/hit"), first);
    EXPECT_EQ(sound->Get("sfx/none"), nullptr);
    sound->ProLoadingSoundAssetBound("sfx/hit", third);
    EXPECT_EQ(sound->LoadAudioClip("sfx/hit"), third);
    // A mixed-case path removes only its lower-cased entry, so the original stays.
    sound->Add("Sfx/Up", first);
    sound->ProLoadingSoundAssetBound("Sfx/Up", second);
    EXPECT_EQ(sound->Get("Sfx/Up"), first);
}

TEST(SoundManagerBeforeEnable, CallsBeforeTheChannelsExistNameTheCall) {
    SoundManager unattached;
    EXPECT_THROW(
        {
            try {
                // The clip is null as well, but the error must be the one about the call coming
                // too early, so the channels have to be checked before the clip.
                unattached.PlayClip(nullptr);
            } catch (const std::logic_error& e) {
                EXPECT_THAT(e.what(), ::testing::HasSubstr("SoundManager.PlayClip"));
                // Thrown again so that the surrounding EXPECT_THROW sees the exception after its
                // text has been checked.
                throw;
            }
        },
        std::logic_error);
}

}  // namespace
