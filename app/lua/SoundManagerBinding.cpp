/*
 * Registers SoundManager with the script class registry as a component and binds the playback,
 * stop and clip registration methods under the names the scripts call. Each string is part of the
 * script interface: a C++ method can be renamed freely, but changing its string breaks scripts
 * that call it.
 */
#include "app/lua/AppBindings.h"
#include "app/sound/SoundManager.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace corvane {

void BindSoundManager(engine::lua::ClassRegistry& classes) {
    classes.Class<SoundManager>("SoundManager")
        .Base<engine::Component>()
        .Method("ProLoadingSoundAssetBound", &SoundManager::ProLoadingSoundAssetBound)
        .Method("PlayBacksound", &SoundManager::PlayBacksound)
        .Method("CanPlaySoundEffect", &SoundManager::CanPlaySoundEffect)
        .Method("Play", &SoundManager::Play)
        .Method("PlayVoice", &SoundManager::PlayVoice)
        .Method("StopEffect", &SoundManager::StopEffect)
        .Method("StopVoice", &SoundManager::StopVoice)
        .Method("StopBackGround", &SoundManager::StopBackGround)
        .Method("PlayClip", &SoundManager::PlayClip)
        .Method("PlayVoiceClip", &SoundManager::PlayVoiceClip);
}

}  // namespace corvane
