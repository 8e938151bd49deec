/*
 * Exposes the host's Util functions to Lua under "Pevrin.Util". Functions with a fixed signature
 * are bound directly or through a small lambda, while those with a variable argument list read the
 * Lua stack themselves and are registered as raw functions. BindUtil ties both kinds together, and
 * the helpers above it translate between stack slots and LuaValue lists.
 */
#include <functional>
#include <string>
#include <vector>

#include "app/bridge/Util.h"
#include "app/lua/AppBindings.h"
#include "app/lua/BuildConfigMapConverter.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/lua/ScriptFormatArgs.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "platform/lua/LuaState.h"

namespace corvane {

namespace {

using engine::lua::LuaValue;

// Util.LogFormat(format, ...) and Util.LogErrorFormat(format, ...).
template <void (*Log)(const std::string&, const std::vector<engine::text::FormatArg>&)>
int LogFormatted(lua_State* L) {
    // Raises a Lua error when the first argument is neither a string nor a number, so Log always
    // gets a format. The values to insert start at stack slot 2.
    const char* format = luaL_checkstring(L, 1);
    Log(format, engine::lua::FormatArgsFrom(L, 2));
    return 0;
}

// The elements 1..n of the table at `index`.
std::vector<LuaValue> ArrayValues(lua_State* L, int index) {
    // `index` must be an absolute stack position: the push inside the loop would shift a negative
    // one. Each value is popped once it is read, so the stack ends at the height it began with. An
    // empty table gives an empty list.
    std::vector<LuaValue> values;
    const int n = static_cast<int>(lua_objlen(L, index));
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, index, i);
        values.push_back(LuaValue::Read(L, -1));
        lua_pop(L, 1);
    }
    return values;
}

// Util.CallMethod: (module, func, ...) calls a script function; (o, method, flags, params)
// calls a host member.
int CallMethodFromLua(lua_State* L) {
    // The third argument decides between two strings and a host call: ("Main", "Add", 5) is taken
    // as a host member with flags 5, whereas ("Main", "Add", {5}) calls the script function with
    // 5. lua_type is used because lua_isstring would also accept numbers.
    if (lua_type(L, 1) == LUA_TSTRING && lua_type(L, 2) == LUA_TSTRING && lua_type(L, 3) != LUA_TNUMBER) {
        std::vector<LuaValue> args;
        if (lua_istable(L, 3)) {
            // A table in third place is the whole argument list; anything after it is ignored.
            args = ArrayValues(L, 3);
        } else {
            for (int i = 3; i <= lua_gettop(L); ++i) args.push_back(LuaValue::Read(L, i));
        }
        auto results = Pevrin::Util::CallMethod(lua_tostring(L, 1), lua_tostring(L, 2), args);
        if (!results) {
            // A call without a result list still gives the script one value, nil.
            lua_pushnil(L);
            return 1;
        }
        // Results are pushed in order and their number is returned, so a script function's
        // multiple results reach the caller as multiple results.
        for (auto& r : *results) r.Push(L);
        return static_cast<int>(results->size());
    }
    LuaValue target = LuaValue::Read(L, 1);
    const std::string method = luaL_checkstring(L, 2);
    const int flags = static_cast<int>(luaL_checkinteger(L, 3));
    std::vector<LuaValue> params;
    // A missing or non-table fourth argument means no parameters.
    if (lua_istable(L, 4)) params = ArrayValues(L, 4);
    Pevrin::Util::CallMethod(target, method, flags, params).Push(L);
    return 1;
}

// Util.LoadBuildConfig(configPath, callback): the callback gets the map as a table.
void LoadBuildConfig(const std::string& path, std::function<void(Pevrin::BuildConfigMapPtr)> callback) {
    Pevrin::Util::LoadBuildConfig(path, [callback](Pevrin::BuildConfigMapPtr map) {
        if (callback) callback(std::move(map));
    });
}

}  // namespace

// Random has an int and a float overload, so each static_cast selects the one to register under
// the shared name.
void BindUtil(engine::lua::ClassRegistry& classes) {
    classes.Class<Pevrin::Util>("Pevrin.Util")
        .Constructor<>()
        .Function("ClearMemory", &Pevrin::Util::ClearMemory)
        .Function("Random", static_cast<int (*)(int, int)>(&Pevrin::Util::Random))
        .Function("Random", static_cast<float (*)(float, float)>(&Pevrin::Util::Random))
        .Function("GetRelativePath", &Pevrin::Util::GetRelativePath)
        .Function("GetFileText", &Pevrin::Util::GetFileText)
        .Function("AppContentPath", [] { return Pevrin::Util::AppContentPath(); })
        .Function("AppContentUrl", &Pevrin::Util::AppContentUrl)
        .Function("Log", &Pevrin::Util::Log)
        .RawFunction("LogFormat", &LogFormatted<&Pevrin::Util::LogFormat>)
        .Function("LogWarning", &Pevrin::Util::LogWarning)
        .Function("LogError", &Pevrin::Util::LogError)
        .RawFunction("LogErrorFormat", &LogFormatted<&Pevrin::Util::LogErrorFormat>)
        .Function("CheckRuntimeFile", &Pevrin::Util::CheckRuntimeFile)
        .RawFunction("CallMethod", &CallMethodFromLua)
        .Function("ConvertToBuildConfigMap", &Pevrin::Util::ConvertToBuildConfigMap)
        .Function("LoadBuildConfig", &LoadBuildConfig)
        .Function("CheckEnvironment", &Pevrin::Util::CheckEnvironment)
        .Function("createFile", &Pevrin::Util::createFile)
        .Function("loadFile", &Pevrin::Util::loadFile)
        .Function("bytesToString", &Pevrin::Util::bytesToString)
        .Function("deleteFile", &Pevrin::Util::deleteFile)
        .Function("CallAndroidExe", &Pevrin::Util::CallAndroidExe)
        .Function("ShakeSccreen", &Pevrin::Util::ShakeSccreen)
        .StaticField("appVersionState", &Pevrin::Util::appVersionState)
        .StaticField("appVersion", &Pevrin::Util::appVersion)
        .StaticProperty("DataPath", &Pevrin::Util::DataPath)
        .StaticProperty("persistentDataPath", [] { return Pevrin::Util::persistentDataPath(); });
}

}  // namespace corvane
