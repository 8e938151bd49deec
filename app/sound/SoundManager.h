#pragma once
// Plays sound for the scripts on three channels of its scene object: music, interface effects
// and voice. The scripts load clips themselves and register them here by path. Effects and
// voice are allowed only while the stored setting "Corvane_SoundEffect" reads 1 (absent: 1);
// music ignores it. Main thread only; the channels exist from the first OnEnable on.
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

class SoundManager : public engine::Component {
public:
    using ClipPtr = std::shared_ptr<engine::AudioClip>;

    static constexpr const char* kSoundEffectKey = "Corvane_SoundEffect";
    static constexpr float kMusicVolume = 0.2f;
    static constexpr float kEffectVolume = 0.042f;
    static constexpr float kVoiceVolume = 0.042f;

    std::shared_ptr<engine::AudioSource> _audio_bgm;
    std::shared_ptr<engine::AudioSource> _audio_ui;
    std::shared_ptr<engine::AudioSource> _audio_voice;
    // Path -> clip registered by the scripts; it only grows.
    std::map<std::string, std::shared_ptr<engine::Object>> sounds;

    // Drops the entry under the lower-cased `path`, then Add(path, oclip).
    void ProLoadingSoundAssetBound(const std::string& path, const ClipPtr& oclip);
    // Keeps an existing entry; ignores a null value.
    void Add(const std::string& key, const std::shared_ptr<engine::Object>& value);
    ClipPtr Get(const std::string& key) const;
    ClipPtr LoadAudioClip(const std::string& path) const { return Get(path); }

    // Music: keeps a clip whose name `name` contains playing, else loops `clip` from the
    // start; `canPlay` false stops the music and clears its clip.
    void PlayBacksound(const std::string& name, bool canPlay, const ClipPtr& clip);
    bool CanPlaySoundEffect() const;
    void Play(const ClipPtr& clip);       // interface channel, when effects are allowed
    void PlayVoice(const ClipPtr& clip);  // voice channel, when effects are allowed
    void PlayClip(const ClipPtr& clip);   // interface channel, always
    void PlayVoiceClip(const ClipPtr& clip);
    void StopEffect();
    void StopVoice();
    void StopBackGround();

    void OnEnable() override;

private:
    // The channel, or an error naming the call made before the channels exist.
    engine::AudioSource& Channel(const std::shared_ptr<engine::AudioSource>& source, const char* call) const;
};
