#pragma once
// A Lua function held by the host: a registry reference with an explicit Release().
// Every call is protected; a script error is logged with its traceback. Calling a released
// function, or one whose state has closed, does nothing and writes a warning to the log.
//
//   LuaFunction f = state.GetFunction("Game.OnInitOK");
//   f.Invoke();                                     // callbacks: true when it ran
//   auto results = f.Call(1, "two");                // every result, nullopt on failure
//   int n = f.Evaluate<int>(3);                     // the first result as an int
//   std::function<void(int)> cb = f.ToCallback<void(int)>();   // host callback
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/lua/ConverterFwd.h"
#include "platform/lua/LuaRef.h"

namespace engine::lua {

class LuaValue;

class LuaFunction : public LuaRef {
public:
    LuaFunction() = default;
    LuaFunction(lua_State* L, int index, std::string name = {}) : LuaRef(L, index, std::move(name)) {}

    template <class... A>
    std::optional<std::vector<LuaValue>> Call(const A&... args) const;
    std::optional<std::vector<LuaValue>> CallList(const std::vector<LuaValue>& args) const;
    template <class... A>
    bool Invoke(const A&... args) const;
    // The first result as R; R{} when the call fails or the result does not convert (logged).
    template <class R, class... A>
    R Evaluate(const A&... args) const;

    // A host callback calling this function. It shares this reference: after Release() it
    // does nothing (with a log line). Non-void results come back through Evaluate.
    template <class Sig>
    std::function<Sig> ToCallback() const;
    template <class... A>
    std::function<void(A...)> ToAction() const {
        return ToCallback<void(A...)>();
    }

private:
    template <class Sig>
    struct CallbackMaker;
    // Pushes the function and returns the thread to call on; null (logged) when it cannot run.
    lua_State* Begin() const;
    // Runs the call pushed since `base` (the function's index) with `nargs` arguments and
    // `nresults` results (LUA_MULTRET for all); false when it failed (logged).
    bool Run(lua_State* L, int nargs, int nresults) const;
    std::vector<LuaValue> TakeResults(lua_State* L, int base) const;
    void LogBadResult(const char* expected) const;
};

}  // namespace engine::lua

#include "platform/lua/Converter.h"
#include "platform/lua/LuaValue.h"

namespace engine::lua {

template <class... A>
std::optional<std::vector<LuaValue>> LuaFunction::Call(const A&... args) const {
    lua_State* L = Begin();
    if (!L) return std::nullopt;
    const int base = lua_gettop(L) - 1;
    (Converter<detail::PushType<A>>::Push(L, args), ...);
    if (!Run(L, sizeof...(A), LUA_MULTRET)) return std::nullopt;
    return TakeResults(L, base);
}

template <class... A>
bool LuaFunction::Invoke(const A&... args) const {
    lua_State* L = Begin();
    if (!L) return false;
    (Converter<detail::PushType<A>>::Push(L, args), ...);
    return Run(L, sizeof...(A), 0);
}

template <class R, class... A>
R LuaFunction::Evaluate(const A&... args) const {
    lua_State* L = Begin();
    if (!L) return R{};
    (Converter<detail::PushType<A>>::Push(L, args), ...);
    if (!Run(L, sizeof...(A), 1)) return R{};
    R result{};
    if (Converter<R>::Score(L, -1) > 0)
        result = Converter<R>::Get(L, -1);
    else
        LogBadResult(Converter<R>::Describe(*detail::LinkOf(L)->classes).c_str());
    lua_pop(L, 1);
    return result;
}

template <class R, class... A>
struct LuaFunction::CallbackMaker<R(A...)> {
    static std::function<R(A...)> Make(const LuaFunction& f) {
        if constexpr (std::is_void_v<R>)
            return [f](A... args) { f.Invoke(args...); };
        else
            return [f](A... args) { return f.template Evaluate<R>(args...); };
    }
};

template <class Sig>
std::function<Sig> LuaFunction::ToCallback() const {
    return CallbackMaker<Sig>::Make(*this);
}

}  // namespace engine::lua
