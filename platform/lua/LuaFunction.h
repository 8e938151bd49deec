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

// The call templates need LuaValue complete; LuaValue.h, which includes this header for the
// class, defines them at its end (LuaFunctionCalls.h), whichever of the two comes first.
#include "platform/lua/LuaValue.h"
