/*
 * Exposes AppVerionsMgr to Lua as a component, with its static instance readable from the class.
 * RequestAppVersion goes through a lambda because its Lua function must first become a C++
 * callback taking a string, which FromScript does.
 */
#include "platform/engine/Component.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "services/lua/ScriptCallback.h"
#include "services/lua/ServicesBindings.h"
#include "services/net/AppVerionsMgr.h"

namespace corvane::services {

void BindAppVerionsMgr(engine::lua::ClassRegistry& classes) {
    classes.Class<AppVerionsMgr>("AppVerionsMgr")
        .Base<engine::Component>()
        .Method("RequestAppVersion",
                [](AppVerionsMgr& m, const engine::lua::LuaFunction& f) {
                    m.RequestAppVersion(FromScript<const std::string&>(f));
                })
        .StaticField("instance", &AppVerionsMgr::instance);
}

}  // namespace corvane::services
