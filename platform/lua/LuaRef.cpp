/*
 * Keeps a Lua value reachable through an integer key in the registry, inside a slot that copies
 * share. The slot also shares the state's link, so a reference can still ask whether the state is
 * open after it has closed. Release and the slot's destructor both free the key, and whichever
 * comes first does it.
 */
#include "platform/lua/LuaRef.h"

namespace engine::lua {

LuaRef::Slot::~Slot() {
    if (ref != LUA_NOREF && link && link->open()) luaL_unref(link->L(), LUA_REGISTRYINDEX, ref);
}

LuaRef::LuaRef(lua_State* L, int index, std::string name) {
    // Leaves slot_ null, which is what empty() tests.
    if (lua_isnoneornil(L, index)) return;
    detail::StateLink* link = detail::LinkOf(L);
    if (!link) return;
    lua_pushvalue(L, index);
    slot_ = std::make_shared<Slot>();
    slot_->link = link->shared_from_this();
    // luaL_ref pops the copy pushed above, so the caller's stack is unchanged.
    slot_->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    slot_->name = std::move(name);
}

bool LuaRef::valid() const { return slot_ && !slot_->released && slot_->link->open(); }
bool LuaRef::released() const { return slot_ && slot_->released; }
bool LuaRef::stateClosed() const { return slot_ && !slot_->link->open(); }

void LuaRef::Release() {
    if (!slot_ || slot_->released) return;
    if (slot_->link->open()) luaL_unref(slot_->link->L(), LUA_REGISTRYINDEX, slot_->ref);
    // LUA_NOREF keeps ~Slot from freeing the key again, when Lua may have given it to another
    // value.
    slot_->ref = LUA_NOREF;
    slot_->released = true;
}

bool LuaRef::Push(lua_State* L) const {
    if (!valid()) {
        lua_pushnil(L);
        return false;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
    return true;
}

lua_State* LuaRef::thread() const { return valid() ? slot_->link->L() : nullptr; }
LuaState* LuaRef::owner() const { return slot_ ? slot_->link->owner : nullptr; }

const std::string& LuaRef::name() const {
    static const std::string none;
    return slot_ ? slot_->name : none;
}

bool LuaRef::SameValue(const LuaRef& other) const {
    // Also true for two empty references, and for copies of one released reference.
    if (slot_ == other.slot_) return true;
    if (!valid() || !other.valid() || slot_->link != other.slot_->link) return false;
    lua_State* L = thread();
    Push(L);
    other.Push(L);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

}  // namespace engine::lua
