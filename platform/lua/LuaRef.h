#pragma once
// A reference to one Lua value, kept in the Lua registry so the collector leaves it alone.
// Copies share the reference; it is freed by Release() or when the last copy goes, and it
// never touches a closed state (a closed state makes every reference empty).
// Main thread only, like the state itself.
#include <memory>
#include <string>

#include "platform/lua/LuaApi.h"
#include "platform/lua/StateLink.h"

namespace engine::lua {

class LuaRef {
public:
    LuaRef() = default;
    // References the value at `index` of `L` (which must be a thread of one of our states).
    // Nil (or no value) gives an empty reference.
    LuaRef(lua_State* L, int index, std::string name = {});

    // Referenced, not released, and the state still open.
    bool valid() const;
    bool empty() const { return !slot_; }
    bool released() const;
    bool stateClosed() const;
    // Frees the registry slot now; every copy becomes released.
    void Release();

    // Pushes the value, or nil (returning false) when empty, released or closed.
    bool Push(lua_State* L) const;
    // The thread to work on (the running coroutine inside a host call), null when closed or empty.
    lua_State* thread() const;
    LuaState* owner() const;
    // What this refers to, for log lines ("Game.OnInitOK", "callback").
    const std::string& name() const;
    // The same value (raw equality), for references into the same state.
    bool SameValue(const LuaRef& other) const;

protected:
    struct Slot {
        std::shared_ptr<detail::StateLink> link;
        int ref = LUA_NOREF;
        bool released = false;
        std::string name;
        ~Slot();
    };
    std::shared_ptr<Slot> slot_;
};

}  // namespace engine::lua
