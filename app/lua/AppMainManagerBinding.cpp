/*
 * Binds the bootstrap component for scripts and hides its concrete manager types behind
 * engine::Component. Reads cast the stored pointer up to the base; writes arrive as a component
 * and must pass a dynamic cast before they are stored, so a field keeps its declared type.
 * ManagerField builds that pair of accessors for five fields, while m_NetMgr is bound directly
 * with its own type.
 */
#include <memory>
#include <string>
#include <typeinfo>

#include "app/bootstrap/AppMainManager.h"
#include "app/bootstrap/LoadingUIManager.h"
#include "app/host/LuaManager.h"
#include "app/lua/AppBindings.h"
#include "app/sound/SoundManager.h"
#include "app/update/UpdateManagrHelper.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "platform/lua/LuaErrors.h"
#include "res/script/ResourceManager.h"
#include "services/net/NetTimersMgr.h"

namespace corvane {

namespace {

// A bootstrap field holding one manager type. Scripts see the manager as a component (its own
// class may not be exposed) and may assign a component of that type, or nil.
template <class Manager>
void ManagerField(engine::lua::ClassBuilder<AppMainManager>& cls, const char* name,
                  std::shared_ptr<Manager> AppMainManager::*field) {
    // Both accessors capture the member pointer and the name by value because they run after this
    // call has returned. The name is a bare pointer, so it must outlive the binding, as a string
    // literal does.
    cls.FieldWith(
        name, [field](const AppMainManager& m) { return std::static_pointer_cast<engine::Component>(m.*field); },
        [field, name](AppMainManager& m, const std::shared_ptr<engine::Component>& c) {
            // The cast gives an empty pointer for nil and for a wrong type alike, so the check
            // looks at c too: nil passes and clears the field, a component of another type throws
            // and the field keeps its old manager.
            auto manager = std::dynamic_pointer_cast<Manager>(c);
            if (c && !manager)
                throw engine::lua::ArgumentError(std::string("AppMainManager.") + name + " takes a " +
                                                 engine::lua::detail::Demangle(typeid(Manager)) +
                                                 " component (or nil), not a " + c->TypeName());
            m.*field = std::move(manager);
        });
}

}  // namespace

void BindAppMainManager(engine::lua::ClassRegistry& classes) {
    // The builder stays in a variable because ManagerField is a free function that takes it by
    // reference and cannot join the chain.
    auto cls = classes.Class<AppMainManager>("AppMainManager");
    cls.Base<engine::Component>()
        .Method("GetResourceManager",
                [](AppMainManager& m) { return std::static_pointer_cast<engine::Component>(m.GetResourceManager()); })
        .Method("GetLuaManager",
                [](AppMainManager& m) { return std::static_pointer_cast<engine::Component>(m.GetLuaManager()); })
        .Method("GetSoundManager",
                [](AppMainManager& m) { return std::static_pointer_cast<engine::Component>(m.GetSoundManager()); })
        .Method("OnResourceInited", &AppMainManager::OnResourceInited)
        .Method("CheckExtractResource", &AppMainManager::CheckExtractResource)
        .StaticField("Instance", &AppMainManager::Instance);
    ManagerField(cls, "m_UpdateManagerHelper", &AppMainManager::m_UpdateManagerHelper);
    ManagerField(cls, "m_LuaMgr", &AppMainManager::m_LuaMgr);
    ManagerField(cls, "m_ResMgr", &AppMainManager::m_ResMgr);
    ManagerField(cls, "m_SoundMgr", &AppMainManager::m_SoundMgr);
    ManagerField(cls, "m_LoadingMgr", &AppMainManager::m_LoadingMgr);
    cls.Field("m_NetMgr", &AppMainManager::m_NetMgr);
}

}  // namespace corvane
