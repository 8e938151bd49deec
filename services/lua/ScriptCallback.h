#pragma once
// Callback fields the scripts read and write (NetTimersMgr.strFuns, ServerMgr.requestCall).
//
// A script function assigned to such a field is kept as a ScriptCallback, so reading the field
// gives the scripts back the very function they stored (rawequal holds). A function the host
// set itself reads as a Lua function calling it; an empty field reads as nil.
//
//   .Property("strFuns", [](const NetTimersMgr& m) { return CallbackValue<const std::string&>{m.strFuns}; },
//             [](NetTimersMgr& m, const LuaFunction& f) { m.strFuns = FromScript<const std::string&>(f); })
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/lua/Callable.h"
#include "platform/lua/Converter.h"
#include "platform/lua/LuaFunction.h"

namespace corvane::services {

// A host callback calling a script function (protected; a script error is logged).
template <class... A>
struct ScriptCallback {
    engine::lua::LuaFunction function;
    void operator()(A... args) const { function.Invoke(args...); }
};

// The host callback for a script function; empty for nil.
template <class... A>
std::function<void(A...)> FromScript(const engine::lua::LuaFunction& f) {
    if (f.empty()) return {};
    return ScriptCallback<A...>{f};
}

// A callback field's value as the scripts read it.
template <class... A>
struct CallbackValue {
    std::function<void(A...)> callback;
};

}  // namespace corvane::services

namespace engine::lua {

template <class... A>
struct Converter<corvane::services::CallbackValue<A...>> {
    using Callback = std::function<void(A...)>;

    static void Push(lua_State* L, const corvane::services::CallbackValue<A...>& v) {
        if (!v.callback) {
            lua_pushnil(L);
        } else if (auto* script = v.callback.template target<corvane::services::ScriptCallback<A...>>()) {
            script->function.Push(L);
        } else {
            PushHostCallback(L, v.callback);
        }
    }
    static std::string Describe(const ClassRegistry&) { return "function"; }

private:
    // A Lua function owning a copy of the host callback (freed by the collector).
    static void PushHostCallback(lua_State* L, const Callback& callback) {
        void* memory = lua_newuserdata(L, sizeof(Callback));
        new (memory) Callback(callback);
        const std::string metatable = std::string("corvane.HostCallback:") + typeid(Callback).name();
        if (luaL_newmetatable(L, metatable.c_str())) {
            lua_pushcfunction(L, &Collect);
            lua_setfield(L, -2, "__gc");
        }
        lua_setmetatable(L, -2);
        lua_pushcclosure(L, &Call, 1);
    }
    static int Collect(lua_State* L) {
        static_cast<Callback*>(lua_touserdata(L, 1))->~Callback();
        return 0;
    }
    static int Call(lua_State* L) {
        {
            std::string error;
            try {
                const auto& callback = *static_cast<Callback*>(lua_touserdata(L, lua_upvalueindex(1)));
                Invoke(L, callback, std::index_sequence_for<A...>{});
                return 0;
            } catch (const std::exception& e) {
                error = e.what();
            }
            lua_pushlstring(L, error.data(), error.size());
        }
        return lua_error(L);
    }
    template <size_t... I>
    static void Invoke(lua_State* L, const Callback& callback, std::index_sequence<I...>) {
        callback(Converter<detail::Bare<A>>::Get(L, static_cast<int>(I) + 1)...);
    }
};

}  // namespace engine::lua
