#pragma once
// The scripts' waits: a script routine (a Lua coroutine started with Routine.Start) that
// waits game seconds, the next frame, the next fixed step or the end of the frame is
// parked on an engine routine of the host component, which resumes the coroutine when the
// wait is over. A script error inside a routine is logged with the coroutine's traceback.
// When the host component is destroyed its routines stop, and the coroutines they held
// are let go.
#include <memory>
#include <unordered_map>

#include "platform/engine/Routine.h"
#include "platform/lua/LuaApi.h"
#include "platform/lua/LuaRef.h"

namespace engine {
class Component;
}

namespace engine::lua {

class LuaState;

enum class ScriptWait { Seconds, Frame, FixedStep, EndOfFrame };

class ScriptWaits {
public:
    explicit ScriptWaits(LuaState& state) : state_(state) {}
    ~ScriptWaits() { StopAll(); }
    ScriptWaits(const ScriptWaits&) = delete;
    ScriptWaits& operator=(const ScriptWaits&) = delete;

    void SetHost(const std::shared_ptr<Component>& host) { host_ = host; }
    Component* host() const { return host_.lock().get(); }
    // Coroutines parked on a wait now.
    size_t waitingCount() const { return waiting_.size(); }

    // Adds start, wait and stop to the table on top of the stack (the base scripts' host table).
    void AddFunctions(lua_State* L);

    // Stops every parked routine (the state is closing).
    void StopAll();
    // Resumes `co` with `nargs` values on its stack; logs its error if it fails.
    void Resume(lua_State* co, int nargs);

private:
    static int StartFn(lua_State* L);  // start(fn, ...) -> coroutine
    static int WaitFn(lua_State* L);   // wait(co, kind, seconds)
    static int StopFn(lua_State* L);   // stop(co) -> true if it was waiting
    // Starts the engine routine for a wait of `co` (argument 1 on L); false with a message pushed.
    bool Park(lua_State* L, lua_State* co, ScriptWait kind, double seconds);
    Routine WaitRoutine(LuaRef coroutine, ScriptWait kind, double seconds);
    void WaitOver(const LuaRef& coroutine);

    LuaState& state_;
    std::weak_ptr<Component> host_;
    std::unordered_map<const lua_State*, RoutineHandle> waiting_;
};

}  // namespace engine::lua
