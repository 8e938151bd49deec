/*
 * Exposes the profiler's sampling functions and its shared list to scripts. They are bound as
 * statics with no constructor, so scripts call them on the class itself.
 */
#include "app/host/LuaProfiler.h"
#include "app/lua/AppBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace corvane {

void BindLuaProfiler(engine::lua::ClassRegistry& classes) {
    classes.Class<LuaProfiler>("LuaProfiler")
        .Function("Clear", &LuaProfiler::Clear)
        .Function("GetID", &LuaProfiler::GetID)
        .Function("BeginSample", &LuaProfiler::BeginSample)
        .Function("EndSample", &LuaProfiler::EndSample)
        .StaticField("list", &LuaProfiler::list);
}

}  // namespace corvane
