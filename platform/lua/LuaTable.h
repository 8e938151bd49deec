#pragma once
// A Lua table held by the host. Reads and writes are raw (no metamethods run), so they can
// never raise a script error on the host side.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/lua/LuaRef.h"

namespace engine::lua {

class LuaValue;

class LuaTable : public LuaRef {
public:
    LuaTable() = default;
    LuaTable(lua_State* L, int index, std::string name = {}) : LuaRef(L, index, std::move(name)) {}

    // Nil when the key is missing or the table is not valid any more.
    LuaValue Get(std::string_view key) const;
    LuaValue Get(int64_t index) const;
    void Set(std::string_view key, const LuaValue& value) const;
    void Set(int64_t index, const LuaValue& value) const;
    // The border of the array part (the # operator without metamethods).
    size_t Length() const;
    // Values 1..Length().
    std::vector<LuaValue> Array() const;
    // Every key and value, in the table's own order.
    std::vector<std::pair<LuaValue, LuaValue>> Pairs() const;
};

}  // namespace engine::lua
