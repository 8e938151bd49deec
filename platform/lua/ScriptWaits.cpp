/*
 * Runs Lua coroutines as script routines and ties their waits to engine routines on a host
 * component. StartFn creates and first resumes a coroutine; WaitFn parks it by starting a
 * WaitRoutine, which calls WaitOver when the engine wait ends, and that resumes the coroutine.
 * WaitFn does not yield, so the script has to yield after calling it. `waiting_` maps each parked
 * coroutine to its engine routine so that it can be stopped.
 */
#include "platform/lua/ScriptWaits.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/engine/Component.h"
#include "platform/lua/LuaState.h"

namespace engine::lua {

void ScriptWaits::AddFunctions(lua_State* L) {
    const std::pair<const char*, lua_CFunction> fns[] = {{"start", StartFn}, {"wait", WaitFn}, {"stop", StopFn}};
    for (auto [name, fn] : fns) {
        // Each function carries this object as its upvalue, so the object must outlive calls to
        // these closures.
        lua_pushlightuserdata(L, this);
        lua_pushcclosure(L, fn, 1);
        lua_setfield(L, -2, name);
    }
}

void ScriptWaits::Resume(lua_State* co, int nargs) {
    const int status = lua_resume(co, nargs);
    if (status == 0 || status == LUA_YIELD) {
        lua_settop(co, 0);  // results and yielded values are not used
        return;
    }
    const char* msg = lua_tostring(co, -1);
    const std::string message = msg ? msg : "(error object is not a string)";
    lua_State* L = state_.thread();
    // A failed coroutine keeps its stack, so the traceback can still be read from it. The text is
    // built on the state's own thread, since `co` is finished.
    luaL_traceback(L, co, nullptr, 0);
    const std::string traceback = lua_tostring(L, -1);
    lua_pop(L, 1);
    state_.ReportError(message, traceback);
}

int ScriptWaits::StartFn(lua_State* L) {
    auto* self = static_cast<ScriptWaits*>(lua_touserdata(L, lua_upvalueindex(1)));
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const int n = lua_gettop(L);
    lua_State* co = lua_newthread(L);  // stays on L's stack while it runs: anchored
    // Copies go to the new thread with the function first. For start(f, 1, 2), `n` is 3, three
    // values move and the resume gets 2 arguments; the thread is left on top as the return value.
    for (int i = 1; i <= n; ++i) lua_pushvalue(L, i);
    lua_xmove(L, co, n);
    self->Resume(co, n - 1);
    return 1;
}

int ScriptWaits::WaitFn(lua_State* L) {
    auto* self = static_cast<ScriptWaits*>(lua_touserdata(L, lua_upvalueindex(1)));
    lua_State* co = lua_tothread(L, 1);
    if (!co) return luaL_error(L, "a wait needs the running routine");
    // lua_pushthread returns 1 for the main thread, which cannot yield.
    const bool isMain = lua_pushthread(co) == 1;
    lua_pop(co, 1);
    if (isMain) return luaL_error(L, "a wait must be called inside a routine (Routine.Start)");
    const char* kind = luaL_checkstring(L, 2);
    const double seconds = luaL_optnumber(L, 3, 0);
    ScriptWait wait;
    if (!std::strcmp(kind, "seconds"))
        wait = ScriptWait::Seconds;
    else if (!std::strcmp(kind, "frame"))
        wait = ScriptWait::Frame;
    else if (!std::strcmp(kind, "fixed"))
        wait = ScriptWait::FixedStep;
    else if (!std::strcmp(kind, "endofframe"))
        wait = ScriptWait::EndOfFrame;
    else
        return luaL_error(L, "unknown wait '%s'", kind);
    // The Lua error is raised here, after Park has returned and its C++ locals are destroyed,
    // because lua_error may jump past destructors.
    if (!self->Park(L, co, wait, seconds)) return lua_error(L);
    return 0;
}

bool ScriptWaits::Park(lua_State* L, lua_State* co, ScriptWait wait, double seconds) {
    try {
        std::shared_ptr<Component> host = host_.lock();
        if (!host || !host->IsAlive())
            throw std::runtime_error("script waits have no host component (none was set, or it is gone)");
        // The LuaRef keeps the coroutine from being collected while it is parked. The right side
        // is evaluated first, so a throw from it leaves no entry behind.
        waiting_[co] = host->StartRoutine(WaitRoutine(LuaRef(L, 1, "routine"), wait, seconds));
        return true;
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
        return false;
    }
}

void ScriptWaits::StopAll() {
    // The handles move to a local map first, so changes to `waiting_` during a stop cannot disturb
    // the loop.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    std::shared_ptr<Component> host = host_.lock();
    if (!host) return;
    for (auto& [co, handle] : waiting) host->StopRoutine(handle);
}

int ScriptWaits::StopFn(lua_State* L) {
    auto* self = static_cast<ScriptWaits*>(lua_touserdata(L, lua_upvalueindex(1)));
    lua_State* co = lua_tothread(L, 1);
    auto it = co ? self->waiting_.find(co) : self->waiting_.end();
    if (it == self->waiting_.end()) {
        lua_pushboolean(L, 0);
        return 1;
    }
    // The handle is copied out because erase destroys the entry that holds it.
    RoutineHandle handle = it->second;
    self->waiting_.erase(it);
    if (std::shared_ptr<Component> host = self->host_.lock()) host->StopRoutine(handle);
    lua_pushboolean(L, 1);
    return 1;
}

// The parameters are taken by value so that they live in the routine's frame across the co_await;
// a reference could dangle by the time WaitOver runs.
Routine ScriptWaits::WaitRoutine(LuaRef coroutine, ScriptWait kind, double seconds) {
    switch (kind) {
        case ScriptWait::Seconds:
            co_await WaitForSeconds{seconds};
            break;
        case ScriptWait::Frame:
            co_await NextFrame{};
            break;
        case ScriptWait::FixedStep:
            co_await WaitForFixedUpdate{};
            break;
        case ScriptWait::EndOfFrame:
            co_await WaitForEndOfFrame{};
            break;
    }
    WaitOver(coroutine);
}

void ScriptWaits::WaitOver(const LuaRef& coroutine) {
    lua_State* L = state_.thread();
    if (!L || !coroutine.valid()) return;
    coroutine.Push(L);  // keeps the coroutine anchored while it runs
    lua_State* co = lua_tothread(L, -1);
    // Must come before Resume: the coroutine may wait again while it runs, and erasing afterwards
    // would drop that new entry.
    waiting_.erase(co);
    if (co && lua_status(co) == LUA_YIELD) Resume(co, 0);
    lua_pop(L, 1);
}

}  // namespace engine::lua
