/*
 * Plays music, interface effects and voice on three audio sources that the first OnEnable adds to
 * the scene object. Play and PlayVoice consult the stored effect setting and then hand over to
 * PlayClip and PlayVoiceClip, which play regardless of it. Playback and stop calls reach their
 * source through Channel, which throws until the sources exist.
 */
#include "app/sound/SoundManager.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsStore.h"

namespace {

std::string Lower(const std::string& s) {
    std::string out = s;
    // Changes only the ASCII letters A to Z; other bytes, such as those of UTF-8 characters, stay
    // as they are.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

void SoundManager::OnEnable() {
    if (_audio_bgm) return;  // made once, on the first enable
    auto& obj = sceneObject();
    _audio_bgm = obj.AddComponent<engine::AudioSource>();
    _audio_bgm->volume = kMusicVolume;
    _audio_ui = obj.AddComponent<engine::AudioSource>();
    _audio_ui->volume = kEffectVolume;
    _audio_voice = obj.AddComponent<engine::AudioSource>();
    _audio_voice->volume = kVoiceVolume;
}

engine::AudioSource& SoundManager::Channel(const std::shared_ptr<engine::AudioSource>& source, const char* call) const {
    if (!source)
        throw std::logic_error(std::string("SoundManager.") + call +
                               ": the sound manager has no channels yet (it was never enabled)");
    return *source;
}

void SoundManager::ProLoadingSoundAssetBound(const std::string& path, const ClipPtr& oclip) {
    sounds.erase(Lower(path));
    Add(path, oclip);
}

void SoundManager::Add(const std::string& key, const std::shared_ptr<engine::Object>& value) {
    if (!value || sounds.count(key)) return;
    sounds.emplace(key, value);
}

SoundManager::ClipPtr SoundManager::Get(const std::string& key) const {
    auto it = sounds.find(key);
    // The map holds general engine objects, so an entry that is not an audio clip comes back as
    // null, just like a missing one.
    return it == sounds.end() ? nullptr : std::dynamic_pointer_cast<engine::AudioClip>(it->second);
}

void SoundManager::PlayBacksound(const std::string& name, bool canPlay, const ClipPtr& clip) {
    auto& music = Channel(_audio_bgm, "PlayBacksound");
    // With the clip "town" set, the name "music/town" returns here, so the track is not restarted
    // from its beginning.
    if (music.clip && name.find(music.clip->Name()) != std::string::npos && canPlay) return;
    if (canPlay) {
        music.loop = true;
        music.clip = clip;
        music.Play();
    } else {
        music.Stop();
        // Clearing the clip makes the next PlayBacksound start afresh; a clip left here could
        // match the name and return early.
        music.clip.reset();
    }
}

bool SoundManager::CanPlaySoundEffect() const {
    // Read on every call, so a changed setting counts from the next effect on.
    return engine::Engine::Current().settings().GetInt(kSoundEffectKey, 1) == 1;
}

void SoundManager::Play(const ClipPtr& clip) {
    if (CanPlaySoundEffect()) PlayClip(clip);
}

void SoundManager::PlayVoice(const ClipPtr& clip) {
    if (CanPlaySoundEffect()) PlayVoiceClip(clip);
}

void SoundManager::PlayClip(const ClipPtr& clip) { Channel(_audio_ui, "PlayClip").PlayOneShot(clip); }
void SoundManager::PlayVoiceClip(const ClipPtr& clip) { Channel(_audio_voice, "PlayVoiceClip").PlayOneShot(clip); }
void SoundManager::StopEffect() { Channel(_audio_ui, "StopEffect").Stop(); }
void SoundManager::StopVoice() { Channel(_audio_voice, "StopVoice").Stop(); }

void SoundManager::StopBackGround() {
    auto& music = Channel(_audio_bgm, "StopBackGround");
    music.Stop();
    music.clip.reset();
}
