/*
 * Converts values between Lua stack slots and a variant on the host side. Read picks the
 * alternative from the slot's Lua type, and Push switches on type() to put an equal value or the
 * referenced one back. As type() is the variant's index cast to Type, the enum and the variant's
 * alternatives must keep the same order, or std::get in Push would throw.
 */
#include "platform/lua/LuaValue.h"

#include "platform/lua/ClassRegistry.h"
#include "platform/lua/ObjectBox.h"

namespace engine::lua {

bool LuaValue::truthy() const {
    if (isNil()) return false;
    // The number 0 and an empty string fall past this test and count as true, as in Lua.
    if (const bool* b = std::get_if<bool>(&v_)) return *b;
    return true;
}

std::optional<bool> LuaValue::AsBool() const {
    if (const bool* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

std::optional<double> LuaValue::AsNumber() const {
    if (const double* d = std::get_if<double>(&v_)) return *d;
    return std::nullopt;
}

std::string LuaValue::TypeName() const {
    switch (type()) {
        case Type::Nil:
            return "nil";
        case Type::Boolean:
            return "boolean";
        case Type::Number:
            return "number";
        case Type::String:
            return "string";
        case Type::Table:
            return "table";
        case Type::Function:
            return "function";
        case Type::Object:
            return AsObject()->cls ? AsObject()->cls->fullName : "object";
        case Type::Other:
            return "userdata";
    }
    return "value";
}

LuaValue LuaValue::Read(lua_State* L, int index) {
    // Switching on the actual type avoids Lua's coercions: the string "12" stays a string and is
    // not read as the number 12. An index above the stack top reads as nil.
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return {};
        case LUA_TBOOLEAN:
            return LuaValue(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            return LuaValue(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: {
            size_t n = 0;
            // The bytes are copied with their length, so embedded zeros survive and the result
            // outlives the stack slot.
            const char* s = lua_tolstring(L, index, &n);
            return LuaValue(std::string(s, n));
        }
        case LUA_TTABLE:
            return LuaValue(LuaTable(L, index));
        case LUA_TFUNCTION:
            return LuaValue(LuaFunction(L, index, "function value"));
        case LUA_TUSERDATA:
            // Userdata that ToBox does not recognise falls through and is kept as a reference.
            if (detail::ObjectBox* b = detail::ToBox(L, index)) return LuaValue(HostObject{b->ptr, b->cls});
            [[fallthrough]];
        default:
            return Reference(LuaRef(L, index));
    }
}

void LuaValue::Push(lua_State* L) const {
    switch (type()) {
        case Type::Nil:
            lua_pushnil(L);
            break;
        case Type::Boolean:
            lua_pushboolean(L, std::get<bool>(v_));
            break;
        case Type::Number:
            lua_pushnumber(L, std::get<double>(v_));
            break;
        case Type::String: {
            const std::string& s = std::get<std::string>(v_);
            lua_pushlstring(L, s.data(), s.size());
            break;
        }
        case Type::Table:
            std::get<LuaTable>(v_).Push(L);
            break;
        case Type::Function:
            std::get<LuaFunction>(v_).Push(L);
            break;
        case Type::Object: {
            const HostObject& o = std::get<HostObject>(v_);
            // An object lacking its pointer or its class goes to Lua as nil, so reading it back
            // gives Nil, not Object.
            if (o.ptr && o.cls)
                detail::PushBox(L, o.ptr, o.cls);
            else
                lua_pushnil(L);
            break;
        }
        case Type::Other:
            std::get<LuaRef>(v_).Push(L);
            break;
    }
}

}  // namespace engine::lua
