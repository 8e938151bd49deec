/*
 * Exposes NetTimersMgr to Lua as a component with a static instance. Members without callbacks are
 * bound directly; StartGetTimers and strFuns convert between Lua functions and C++ callbacks that
 * take a string.
 */
#include "platform/engine/Component.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "services/lua/ScriptCallback.h"
#include "services/lua/ServicesBindings.h"
#include "services/net/NetTimersMgr.h"

namespace corvane::services {

void BindNetTimersMgr(engine::lua::ClassRegistry& classes) {
    using engine::lua::LuaFunction;
    using TextCallback = CallbackValue<const std::string&>;
    // The strFuns setter and StartGetTimers use the same FromScript conversion, and the getter
    // wraps the stored callback in a CallbackValue for the way back to Lua. All three must agree
    // on the callback's argument type.
    classes.Class<NetTimersMgr>("NetTimersMgr")
        .Base<engine::Component>()
        .Method("Start", &NetTimersMgr::Start)
        .Method("StartGetTimers",
                [](NetTimersMgr& m, const LuaFunction& f) { m.StartGetTimers(FromScript<const std::string&>(f)); })
        .Method("getServerTime", &NetTimersMgr::getServerTime)
        .Method("GMT2Local", &NetTimersMgr::GMT2Local)
        .Property(
            "strFuns", [](const NetTimersMgr& m) { return TextCallback{m.strFuns}; },
            [](NetTimersMgr& m, const LuaFunction& f) { m.strFuns = FromScript<const std::string&>(f); })
        .Field("autoIndexCounts", &NetTimersMgr::autoIndexCounts)
        .StaticField("instance", &NetTimersMgr::instance);
}

}  // namespace corvane::services
