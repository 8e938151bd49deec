#pragma once
// The build configuration map as the scripts hold it: a table of its keys, each value as the
// JSON reader gave it (texts, numbers, booleans; objects and arrays as nested tables). Lets a
// script function stand wherever the host takes a callback of the map.
#include <string>

#include "app/bridge/BuildConfigMap.h"
#include "platform/lua/Converter.h"

namespace corvane::detail {

void PushJson(lua_State* L, const nlohmann::json& v);
// The Lua value at `index` as JSON: a table with the keys 1..n only is an array.
nlohmann::json ReadJson(lua_State* L, int index, int depth = 0);

}  // namespace corvane::detail

namespace engine::lua {

template <>
struct Converter<Pevrin::BuildConfigMapPtr> {
    static int Score(lua_State* L, int index) {
        const int t = lua_type(L, index);
        return t == LUA_TTABLE ? 3 : t <= LUA_TNIL ? 1 : 0;
    }
    static Pevrin::BuildConfigMapPtr Get(lua_State* L, int index) {
        if (lua_type(L, index) <= LUA_TNIL) return nullptr;
        if (lua_type(L, index) != LUA_TTABLE) detail::ThrowBadArgument(L, index, "table");
        auto map = std::make_shared<Pevrin::BuildConfigMap>();
        auto j = corvane::detail::ReadJson(L, index);
        if (j.is_object())
            for (auto& [k, v] : j.items()) (*map)[k] = v;
        return map;
    }
    static void Push(lua_State* L, const Pevrin::BuildConfigMapPtr& map) {
        if (!map) {
            lua_pushnil(L);
            return;
        }
        corvane::detail::PushJson(L, nlohmann::json(*map));
    }
    static std::string Describe(const ClassRegistry&) { return "table"; }
};

}  // namespace engine::lua
