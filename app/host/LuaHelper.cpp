/*
 * Finds the host's managers and classes through the bootstrap singleton, and passes text or bytes
 * to script functions, logging their length.
 */
#include "app/host/LuaHelper.h"

#include "app/bootstrap/AppMainManager.h"
#include "app/host/LuaManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/text/Utf16.h"
#include "platform/lua/LuaState.h"

const engine::lua::ClassInfo* LuaHelper::GetType(const std::string& classname) {
    auto& app = AppMainManager::Instance;
    // Each link is tested because the interpreter is null until it is bound and again after it is
    // closed, even while the bootstrap exists.
    if (!app || !app->m_LuaMgr || !app->m_LuaMgr->lua) return nullptr;
    return app->m_LuaMgr->lua->classes().FindClass(classname);
}

std::shared_ptr<Pevrin::ResourceManager> LuaHelper::GetResManager() {
    return AppMainManager::Instance ? AppMainManager::Instance->m_ResMgr : nullptr;
}

std::shared_ptr<SoundManager> LuaHelper::GetSoundManager() {
    return AppMainManager::Instance ? AppMainManager::Instance->m_SoundMgr : nullptr;
}

std::shared_ptr<AppMainManager> LuaHelper::GetGameManager() { return AppMainManager::Instance; }

void LuaHelper::OnCallLuaFunc(const std::string& data, const engine::lua::LuaFunction& func) {
    if (func.valid()) func.Invoke(data);
    // Logged after the call, and counted in bytes.
    engine::Engine::Current().log().Warning("OnCallLuaFunc length:>>" + std::to_string(data.size()));
}

void LuaHelper::OnJsonCallFunc(const std::string& data, const engine::lua::LuaFunction& func) {
    // Logged before the call, with the length in UTF-16 units: "é" is two bytes in UTF-8 but
    // counts as 1 here.
    engine::Engine::Current().log().Warning("OnJsonCallback data:>>" + data + " lenght:>>" +
                                            std::to_string(engine::text::Utf16Length(data)));
    if (func.valid()) func.Invoke(data);
}
