/*
 * Exposes LevelPrint to Lua: a constructor, the head getter, four message functions, the level
 * field and the log tag. The message functions pass through an adapter that first turns the Lua
 * value into a format argument.
 */
#include <string>

#include "log/LevelPrint.h"
#include "log/lua/LogBindings.h"
#include "platform/engine/lua/ScriptFormatArgs.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace corvane {

void BindLevelPrint(engine::lua::ClassRegistry& classes) {
    using engine::lua::LuaValue;
    // f is captured by value, since the returned function outlives this call.
    auto msg = [](void (*f)(const engine::text::FormatArg&)) {
        return [f](const LuaValue& v) { f(engine::lua::ToFormatArg(v)); };
    };
    classes.Class<LevelPrint>("LevelPrint")
        .Constructor<>()
        .Function("GetHead", &LevelPrint::GetHead)
        .Function("InfoMsg", msg(&LevelPrint::InfoMsg))
        .Function("DebugMsg", msg(&LevelPrint::DebugMsg))
        .Function("WarningMsg", msg(&LevelPrint::WarningMsg))
        .Function("ErrorMsg", msg(&LevelPrint::ErrorMsg))
        .StaticField("level", &LevelPrint::level)
        .StaticProperty("LogTag", [] { return std::string(LevelPrint::LogTag); });
}

}  // namespace corvane
