#pragma once
// A Lua value on the host side: nil, boolean, number, string (bytes), table, function, host
// object, or another value kept by reference (threads, foreign userdata).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/lua/HostObject.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaTable.h"

namespace engine::lua {

class LuaValue {
public:
    enum class Type { Nil, Boolean, Number, String, Table, Function, Object, Other };

    LuaValue() = default;
    LuaValue(std::nullptr_t) {}
    LuaValue(bool b) : v_(b) {}
    template <class N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>, int> = 0>
    LuaValue(N n) : v_(static_cast<double>(n)) {}
    LuaValue(std::string s) : v_(std::move(s)) {}
    LuaValue(std::string_view s) : v_(std::string(s)) {}
    LuaValue(const char* s) : v_(std::string(s)) {}
    LuaValue(LuaTable t) : v_(std::move(t)) {}
    LuaValue(LuaFunction f) : v_(std::move(f)) {}
    LuaValue(HostObject o) : v_(std::move(o)) {}
    static LuaValue Reference(LuaRef r) {
        LuaValue v;
        v.v_ = std::move(r);
        return v;
    }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNil() const { return type() == Type::Nil; }
    // Lua truth: everything but nil and false.
    bool truthy() const;

    std::optional<bool> AsBool() const;
    std::optional<double> AsNumber() const;
    const std::string* AsString() const { return std::get_if<std::string>(&v_); }
    const LuaTable* AsTable() const { return std::get_if<LuaTable>(&v_); }
    const LuaFunction* AsFunction() const { return std::get_if<LuaFunction>(&v_); }
    const HostObject* AsObject() const { return std::get_if<HostObject>(&v_); }
    const LuaRef* AsReference() const { return std::get_if<LuaRef>(&v_); }

    // "nil", "boolean", "number", "string", "table", "function", the class name, or "userdata".
    std::string TypeName() const;

    static LuaValue Read(lua_State* L, int index);
    void Push(lua_State* L) const;

private:
    std::variant<std::monostate, bool, double, std::string, LuaTable, LuaFunction, HostObject, LuaRef> v_;
};

}  // namespace engine::lua

namespace engine::lua {

// Any value: the catch-all parameter type (it fits everything, but less well than an exact type).
template <>
struct Converter<LuaValue> {
    static int Score(lua_State*, int) { return 1; }
    static LuaValue Get(lua_State* L, int index) { return LuaValue::Read(L, index); }
    static void Push(lua_State* L, const LuaValue& v) { v.Push(L); }
    static std::string Describe(const ClassRegistry&) { return "any"; }
};

}  // namespace engine::lua

#include "platform/lua/LuaFunctionCalls.h"
