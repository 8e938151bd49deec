#include <memory>

#include "app/bootstrap/AppMainManager.h"
#include "app/bootstrap/LoadingUIManager.h"
#include "app/host/LuaManager.h"
#include "app/lua/AppBindings.h"
#include "app/sound/SoundManager.h"
#include "app/update/UpdateManagrHelper.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "res/script/ResourceManager.h"
#include "services/net/NetTimersMgr.h"

namespace corvane {

void BindAppMainManager(engine::lua::ClassRegistry& classes) {
    // Managers that scripts reach through the bootstrap but whose own classes are not exposed
    // appear as plain components.
    auto asComponent = [](auto member) {
        return [member](const AppMainManager& m) { return std::static_pointer_cast<engine::Component>(m.*member); };
    };
    classes.Class<AppMainManager>("AppMainManager")
        .Base<engine::Component>()
        .Method("GetResourceManager",
                [](AppMainManager& m) { return std::static_pointer_cast<engine::Component>(m.GetResourceManager()); })
        .Method("GetLuaManager",
                [](AppMainManager& m) { return std::static_pointer_cast<engine::Component>(m.GetLuaManager()); })
        .Method("GetSoundManager",
                [](AppMainManager& m) { return std::static_pointer_cast<engine::Component>(m.GetSoundManager()); })
        .Method("OnResourceInited", &AppMainManager::OnResourceInited)
        .Method("CheckExtractResource", &AppMainManager::CheckExtractResource)
        .StaticField("Instance", &AppMainManager::Instance)
        .Property("m_UpdateManagerHelper", asComponent(&AppMainManager::m_UpdateManagerHelper))
        .Property("m_LuaMgr", asComponent(&AppMainManager::m_LuaMgr))
        .Property("m_ResMgr", asComponent(&AppMainManager::m_ResMgr))
        .Property("m_SoundMgr", asComponent(&AppMainManager::m_SoundMgr))
        .Property("m_LoadingMgr", asComponent(&AppMainManager::m_LoadingMgr))
        .Property(
            "m_NetMgr", [](const AppMainManager& m) { return m.m_NetMgr; },
            [](AppMainManager& m, std::shared_ptr<NetTimersMgr> n) { m.m_NetMgr = std::move(n); });
}

}  // namespace corvane
