/*
 * Keeps the most recently made reader as the current one.
 */
#include "app/host/LuaLoader.h"

#include "app/bootstrap/AppMainManager.h"

LuaLoader::LuaLoader() { current_ = this; }

LuaLoader::~LuaLoader() {
    // A newer reader may already hold the slot, and must keep it.
    if (current_ == this) current_ = nullptr;
}

std::shared_ptr<Pevrin::ResourceManager> LuaLoader::resMgr() {
    if (!m_resMgr && AppMainManager::Instance) m_resMgr = AppMainManager::Instance->m_ResMgr;
    return m_resMgr;
}
