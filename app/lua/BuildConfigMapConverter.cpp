/*
 * Carries JSON values onto the Lua stack and back by walking nested objects, arrays and tables
 * recursively. PushJson leaves exactly one value on the stack, and ReadJson returns with the stack
 * as it found it; the recursion of each relies on that. A round trip can change the shape: an
 * empty array comes back as an empty object.
 */
#include "app/lua/BuildConfigMapConverter.h"

#include <cmath>
#include <stdexcept>

namespace corvane::detail {

void PushJson(lua_State* L, const nlohmann::json& v) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        lua_pushlstring(L, s.data(), s.size());
    } else if (v.is_boolean()) {
        lua_pushboolean(L, v.get<bool>());
    } else if (v.is_number()) {
        lua_pushnumber(L, v.get<double>());
    } else if (v.is_object() || v.is_array()) {
        lua_newtable(L);
        int i = 1;
        // Assigning nil stores nothing in a Lua table, so a null member vanishes and a null
        // element leaves a gap: [1,null,3] fills only the indexes 1 and 3.
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (v.is_object())
                lua_pushlstring(L, it.key().data(), it.key().size());
            else
                lua_pushinteger(L, i++);
            PushJson(L, *it);
            lua_settable(L, -3);
        }
    } else {
        lua_pushnil(L);
    }
}

nlohmann::json ReadJson(lua_State* L, int index, int depth) {
    // Deep enough for any configuration, and a cycle (a table holding itself) ends here.
    if (depth > 32) throw std::runtime_error("build configuration: tables nest more than 32 deep");
    // The traversal below pushes onto the stack, which would shift a relative index. With five
    // values on the stack, -1 becomes 5 and stays valid.
    if (index < 0) index = lua_gettop(L) + index + 1;
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) != 0;
        case LUA_TNUMBER: {
            const double d = lua_tonumber(L, index);
            // Whole numbers stay integers, so 3 does not turn into 3.0. The bound lies just under
            // 2^53, up to which a double holds every integer exactly; NaN and infinity fail the
            // test and stay doubles.
            if (std::floor(d) == d && std::fabs(d) < 9.0e15) return static_cast<int64_t>(d);
            return d;
        }
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, index, &n);
            return std::string(s, n);
        }
        case LUA_TTABLE: {
            const size_t n = lua_objlen(L, index);
            size_t keys = 0;
            nlohmann::json object = nlohmann::json::object();
            lua_pushnil(L);
            while (lua_next(L, index)) {
                ++keys;
                // The key's type is tested first because lua_tostring would convert a number key
                // in place and confuse lua_next.
                if (lua_type(L, -2) == LUA_TSTRING) object[lua_tostring(L, -2)] = ReadJson(L, -1, depth + 1);
                lua_pop(L, 1);
            }
            // {10,20} has n = 2 and keys = 2 and becomes an array. {10,20,name="x"} has keys = 3,
            // so the object holding only name is returned.
            if (n > 0 && keys == n) {
                nlohmann::json array = nlohmann::json::array();
                for (size_t i = 1; i <= n; ++i) {
                    lua_rawgeti(L, index, static_cast<int>(i));
                    array.push_back(ReadJson(L, -1, depth + 1));
                    lua_pop(L, 1);
                }
                return array;
            }
            return object;
        }
        default:
            return nullptr;
    }
}

}  // namespace corvane::detail
