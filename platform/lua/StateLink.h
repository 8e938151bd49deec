#pragma once
// What every reference into a Lua state shares with the state: the lua_State (null once the
// state is closed), the thread running host code right now, and the owner. References keep
// the link alive, so they can tell "closed" from "open" safely after the state is gone.
#include <memory>
#include <string>

#include "platform/lua/LuaApi.h"

namespace engine::lua {

class LuaState;
class ClassRegistry;

namespace detail {

struct StateLink : std::enable_shared_from_this<StateLink> {
    lua_State* main = nullptr;    // null once the state is closed
    lua_State* active = nullptr;  // the coroutine running host code now; null: the main thread
    LuaState* owner = nullptr;
    ClassRegistry* classes = nullptr;
    std::string lastTraceback;  // filled by the message handler of protected calls

    bool open() const { return main != nullptr; }
    // The thread to push on: the running coroutine when host code was called from one.
    lua_State* L() const { return active ? active : main; }
};

// The link of the state `L` belongs to (any of its threads); null for a foreign state.
StateLink* LinkOf(lua_State* L);

// Marks `L` as the thread running host code for the guard's lifetime.
class ActiveThread {
public:
    ActiveThread(StateLink* link, lua_State* L) : link_(link), saved_(link->active) { link->active = L; }
    ~ActiveThread() { link_->active = saved_; }
    ActiveThread(const ActiveThread&) = delete;
    ActiveThread& operator=(const ActiveThread&) = delete;

private:
    StateLink* link_;
    lua_State* saved_;
};

}  // namespace detail
}  // namespace engine::lua
