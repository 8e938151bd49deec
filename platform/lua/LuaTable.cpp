/*
 * Reads and writes a Lua table that the host holds by reference. Each operation starts with
 * PushTable, works at indexes relative to the stack top and pops what it pushed, so the stack ends
 * at its earlier height. When PushTable returns null, nothing is left on the stack: reads give
 * nil, zero or an empty list, and writes do nothing.
 */
#include "platform/lua/LuaTable.h"

#include "platform/lua/LuaValue.h"

namespace engine::lua {

namespace {
// Pushes the table and returns its thread, or null when the table is not usable.
lua_State* PushTable(const LuaRef& t) {
    lua_State* L = t.thread();
    if (!L) return nullptr;
    t.Push(L);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return nullptr;
    }
    return L;
}
}  // namespace

LuaValue LuaTable::Get(std::string_view key) const {
    lua_State* L = PushTable(*this);
    if (!L) return {};
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    LuaValue v = LuaValue::Read(L, -1);
    lua_pop(L, 2);
    return v;
}

LuaValue LuaTable::Get(int64_t index) const {
    lua_State* L = PushTable(*this);
    if (!L) return {};
    lua_pushnumber(L, static_cast<lua_Number>(index));
    lua_rawget(L, -2);
    LuaValue v = LuaValue::Read(L, -1);
    lua_pop(L, 2);
    return v;
}

void LuaTable::Set(std::string_view key, const LuaValue& value) const {
    lua_State* L = PushTable(*this);
    if (!L) return;
    lua_pushlstring(L, key.data(), key.size());
    value.Push(L);
    // Key and value lie above the table, hence -3. A nil value removes the key.
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void LuaTable::Set(int64_t index, const LuaValue& value) const {
    lua_State* L = PushTable(*this);
    if (!L) return;
    lua_pushnumber(L, static_cast<lua_Number>(index));
    value.Push(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

size_t LuaTable::Length() const {
    lua_State* L = PushTable(*this);
    if (!L) return 0;
    const size_t n = lua_objlen(L, -1);
    lua_pop(L, 1);
    return n;
}

std::vector<LuaValue> LuaTable::Array() const {
    std::vector<LuaValue> out;
    lua_State* L = PushTable(*this);
    if (!L) return out;
    const size_t n = lua_objlen(L, -1);
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, static_cast<int>(i));
        out.push_back(LuaValue::Read(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
}

std::vector<std::pair<LuaValue, LuaValue>> LuaTable::Pairs() const {
    std::vector<std::pair<LuaValue, LuaValue>> out;
    lua_State* L = PushTable(*this);
    if (!L) return out;
    lua_pushnil(L);
    // lua_next takes the key on top and pushes the next key with its value, so only the value is
    // popped here. Read must not turn a number key into a string in place, as that would confuse
    // lua_next; it calls lua_tolstring on real strings only.
    while (lua_next(L, -2) != 0) {
        out.emplace_back(LuaValue::Read(L, -2), LuaValue::Read(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
}

}  // namespace engine::lua
