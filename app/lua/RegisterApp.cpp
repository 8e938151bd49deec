/*
 * Registers the host's own classes for scripts and adapts the calls whose arguments do not map
 * directly onto a host signature. Such adapters are raw functions: they read the Lua stack
 * themselves, turn each value into a LuaValue or a FormatArg, call the host and return how many
 * results they left on top of the stack. The Register functions only fill the registry passed to
 * them, so the order of the calls inside them is the order in which classes appear.
 */
#include "app/lua/RegisterApp.h"

#include "app/bootstrap/AppClientDefineConst.h"
#include "app/bootstrap/AppMainManager.h"
#include "app/bootstrap/LoadingUIManager.h"
#include "app/bridge/LuaBehaviour.h"
#include "app/bridge/Util.h"
#include "app/host/LuaHelper.h"
#include "app/host/LuaManager.h"
#include "app/host/LuaProfiler.h"
#include "app/sound/SoundManager.h"
#include "app/update/UpdateManagrHelper.h"
#include "log/LevelPrint.h"
#include "platform/engine/Engine.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "platform/lua/LuaState.h"
#include "res/script/ResourceManager.h"
#include "services/net/NetTimersMgr.h"

namespace corvane {

namespace {

using engine::lua::Access;
using engine::lua::LuaValue;

// A script value as a message or format argument: numbers, booleans and texts keep their
// kind, objects give their text form; nil is the caller's mistake (LevelPrint rejects it).
engine::text::FormatArg ToFormatArg(const LuaValue& v) {
    // The As... results are dereferenced without a test, which holds only because the case has
    // already settled the type. Tables, functions and objects reach the default and are shown by
    // their type name, not by their contents.
    switch (v.type()) {
        case LuaValue::Type::Nil:
            return engine::text::FormatArg();
        case LuaValue::Type::Boolean:
            return engine::text::FormatArg(*v.AsBool());
        case LuaValue::Type::Number:
            return engine::text::FormatArg(*v.AsNumber());
        case LuaValue::Type::String:
            return engine::text::FormatArg(*v.AsString());
        default:
            return engine::text::FormatArg(v.TypeName());
    }
}

// Takes the stack slots from the 1-based position up to the top. A nil in the middle keeps its
// slot, so later arguments still match their placeholders: for ("{0}/{1}", 3, 7) and from = 2 the
// list is 3, 7. With the format alone the loop does not run and the list is empty.
std::vector<engine::text::FormatArg> FormatArgs(lua_State* L, int from) {
    std::vector<engine::text::FormatArg> args;
    for (int i = from; i <= lua_gettop(L); ++i) args.push_back(ToFormatArg(LuaValue::Read(L, i)));
    return args;
}

// Util.LogFormat(format, ...) and Util.LogErrorFormat(format, ...).
template <void (*Log)(const std::string&, const std::vector<engine::text::FormatArg>&)>
int LogFormatted(lua_State* L) {
    // The target log function is a template parameter, so each instance is a plain function of
    // lua_State and needs no capture. A first argument that is neither text nor number raises a
    // Lua error here, before anything is logged.
    const char* format = luaL_checkstring(L, 1);
    Log(format, FormatArgs(L, 2));
    return 0;
}

// Util.CallMethod: (module, func, ...) calls a script function; (o, method, flags, params)
// calls a host member.
int CallMethodFromLua(lua_State* L) {
    // The third argument picks the form. Two texts followed by a number, as in ("M", "F", 5), go
    // to the host form with 5 as flags, while ("M", "F") or ("M", "F", "a") call a script
    // function. lua_type is used because lua_isstring would accept numbers as texts too.
    if (lua_type(L, 1) == LUA_TSTRING && lua_type(L, 2) == LUA_TSTRING && lua_type(L, 3) != LUA_TNUMBER) {
        std::vector<LuaValue> args;
        // A table in third place is the argument list itself: ("M", "F", {1, 2}) passes 1 and 2,
        // and anything after the table is ignored. To pass a table as an argument, a script must
        // wrap it in another one.
        if (lua_istable(L, 3)) {
            const int n = static_cast<int>(lua_objlen(L, 3));
            for (int i = 1; i <= n; ++i) {
                lua_rawgeti(L, 3, i);
                args.push_back(LuaValue::Read(L, -1));
                lua_pop(L, 1);
            }
        } else {
            // Without a table, each remaining stack slot is one argument, nils included.
            for (int i = 3; i <= lua_gettop(L); ++i) args.push_back(LuaValue::Read(L, i));
        }
        // Both names were tested to be texts above, so lua_tostring cannot return null here.
        auto results = Pevrin::Util::CallMethod(lua_tostring(L, 1), lua_tostring(L, 2), args);
        // A missing result gives the script one nil, whereas an empty result list gives it no
        // values at all.
        if (!results) {
            lua_pushnil(L);
            return 1;
        }
        // Results are pushed in order on top of the arguments. Lua takes only the returned count
        // from the top, so the arguments below need no clearing.
        for (auto& r : *results) r.Push(L);
        return static_cast<int>(results->size());
    }
    // Host form: the target can be any script value, but the method name and the flags are
    // required and raise a Lua error when absent.
    LuaValue target = LuaValue::Read(L, 1);
    const std::string method = luaL_checkstring(L, 2);
    const int flags = static_cast<int>(luaL_checkinteger(L, 3));
    std::vector<LuaValue> params;
    // Anything but a table in fourth place, including nothing, means a call without parameters.
    if (lua_istable(L, 4)) {
        const int n = static_cast<int>(lua_objlen(L, 4));
        for (int i = 1; i <= n; ++i) {
            // Each element is read from the top and popped at once, so the loop uses one extra
            // stack slot however long the table is.
            lua_rawgeti(L, 4, i);
            params.push_back(LuaValue::Read(L, -1));
            lua_pop(L, 1);
        }
    }
    // This form returns exactly one value, unlike the script form above.
    Pevrin::Util::CallMethod(target, method, flags, params).Push(L);
    return 1;
}

// A JSON value as a Lua value: objects and arrays become tables.
void PushJson(lua_State* L, const nlohmann::json& v) {
    // Every branch leaves exactly one value on the stack, which the recursive step below depends
    // on. Integers are pushed as doubles, and a null ends in the last branch as nil.
    if (v.is_string())
        lua_pushstring(L, v.get_ref<const std::string&>().c_str());
    else if (v.is_boolean())
        lua_pushboolean(L, v.get<bool>());
    else if (v.is_number())
        lua_pushnumber(L, v.get<double>());
    else if (v.is_object() || v.is_array()) {
        lua_newtable(L);
        // Lua arrays start at 1, and the counter advances only for arrays. {"b":[5,6]} becomes a
        // table whose b[1] is 5 and b[2] is 6.
        int i = 1;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (v.is_object())
                lua_pushstring(L, it.key().c_str());
            else
                lua_pushinteger(L, i++);
            PushJson(L, *it);
            // With the key and the value on top, the table sits at -3. The call pops both and
            // leaves the table on top for the next member.
            lua_settable(L, -3);
        }
    } else
        lua_pushnil(L);
}

// Util.LoadBuildConfig(configPath, callback): the callback gets the map as a table.
int LoadBuildConfigFromLua(lua_State* L) {
    const std::string path = luaL_checkstring(L, 1);
    engine::lua::LuaFunction callback = engine::lua::Converter<engine::lua::LuaFunction>::Get(L, 2);
    // The lambda holds its own copy of the script function, so it does not depend on the argument
    // slot once this call has returned. An empty callback is skipped quietly.
    Pevrin::Util::LoadBuildConfig(path, [callback](Pevrin::BuildConfigMapPtr map) {
        if (callback.empty()) return;
        // The table is built on the callback's own thread, not on L, which belongs to the call
        // that started the load. With no thread there is no stack to build on, so nothing is
        // called.
        lua_State* T = callback.thread();
        if (!T) return;
        PushJson(T, nlohmann::json(*map));
        // The handle must be made before the pop, while the table is still at the top. The pop
        // then restores the stack, and Invoke passes the table through the handle.
        engine::lua::LuaTable table(T, -1);
        lua_pop(T, 1);
        callback.Invoke(table);
    });
    return 0;
}

}  // namespace

void RegisterLevelPrintClass(engine::lua::ClassRegistry& classes) {
    // Wraps a host function that takes a FormatArg in one that takes any script value, so a script
    // can log a number or a boolean without turning it into text first. The function pointer is
    // captured by value because the wrapper outlives this lambda.
    auto msg = [](void (*f)(const engine::text::FormatArg&)) { return [f](const LuaValue& v) { f(ToFormatArg(v)); }; };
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

void RegisterAppGlobals(engine::lua::ClassRegistry& classes) {
    classes.Class<LuaProfiler>("LuaProfiler")
        .Function("Clear", &LuaProfiler::Clear)
        .Function("GetID", &LuaProfiler::GetID)
        .Function("BeginSample", &LuaProfiler::BeginSample)
        .Function("EndSample", &LuaProfiler::EndSample)
        .StaticField("list", &LuaProfiler::list);

    // Only _FrameworkRoot among the fields lacks Access::ReadOnly.
    classes.Class<AppClientDefineConst>("AppClientDefineConst")
        .Constructor<>()
        .StaticField("_FrameworkRoot", &AppClientDefineConst::_FrameworkRoot)
        .StaticProperty("LuaPackAppFixPassWorld", [] { return AppClientDefineConst::LuaPackAppFixPassWorld(); })
        .StaticField("LuaPackNewAppFix", &AppClientDefineConst::LuaPackNewAppFix, Access::ReadOnly)
        .StaticField("AppName", &AppClientDefineConst::AppName, Access::ReadOnly)
        .StaticField("LuaTempDir", &AppClientDefineConst::LuaTempDir, Access::ReadOnly)
        .StaticField("AppPrefix", &AppClientDefineConst::AppPrefix, Access::ReadOnly)
        .StaticField("ExtName", &AppClientDefineConst::ExtName, Access::ReadOnly)
        .StaticField("AssetDir", &AppClientDefineConst::AssetDir, Access::ReadOnly)
        .StaticProperty("FrameworkRoot", [] { return AppClientDefineConst::FrameworkRoot(); });

    classes.Class<LuaHelper>("LuaHelper")
        .Function("GetType", &LuaHelper::GetType)
        .Function("GetResManager",
                  [] { return std::static_pointer_cast<engine::Component>(LuaHelper::GetResManager()); })
        .Function("GetSoundManager",
                  [] { return std::static_pointer_cast<engine::Component>(LuaHelper::GetSoundManager()); })
        .Function("OnCallLuaFunc", &LuaHelper::OnCallLuaFunc)
        .Function("OnJsonCallFunc", &LuaHelper::OnJsonCallFunc)
        .Function("GetGameManager", &LuaHelper::GetGameManager);

    // Managers that scripts reach through the bootstrap but whose own classes are not exposed
    // appear as plain components.
    auto asComponent = [](auto member) {
        // Accepts a member pointer to any manager type and returns a getter that casts the stored
        // pointer up to the component base; an empty field stays empty. The properties built with
        // it have no setter, while m_NetMgr below keeps its own type and has one.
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
    // Stays last, since SoundManager is to follow AppMainManager directly in the registration
    // order.
    RegisterSoundManagerClass(classes);
}

void RegisterBridgeClasses(engine::lua::ClassRegistry& classes) {
    // Random is overloaded, so each cast picks one version, and both go in under the same name.
    // LogFormat, LogErrorFormat, CallMethod and LoadBuildConfig are raw because they take a
    // varying argument list or a script callback that needs handling on the stack.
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
        .RawFunction("LoadBuildConfig", &LoadBuildConfigFromLua)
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

    classes.Class<Pevrin::LuaBehaviour>("Pevrin.LuaBehaviour")
        .Base<engine::Component>()
        .Method("AddClick", &Pevrin::LuaBehaviour::AddClick)
        .Method("RemoveAllListeners", &Pevrin::LuaBehaviour::RemoveAllListeners)
        .Method("AddValueChanged", &Pevrin::LuaBehaviour::AddValueChanged)
        .Method("RemoveClick", &Pevrin::LuaBehaviour::RemoveClick)
        .Method("ClearClick", &Pevrin::LuaBehaviour::ClearClick);
    // Comes right after Pevrin.LuaBehaviour to keep the documented order.
    RegisterResourceManagerClass(classes);
}

}  // namespace corvane
