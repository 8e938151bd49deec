#pragma once
// How C++ values cross the Lua stack. Every Converter<T> has:
//   Score(L, i)    how well the value at index i fits T: 0 not at all, 1 loosely (nil for an
//                  object or callback, a number for a string, a fraction for an integer),
//                  2 by conversion (a whole number for a float), 3 exactly. Overloads are
//                  chosen by the sum of their parameters' scores.
//   Get(L, i)      the value as T; throws ArgumentError when it does not fit
//   Push(L, v)     pushes v
//   Describe(r)    T as scripts read it in error messages ("int", "string", "Pevrin.Util")
//   kGetChecksFit  (optional) true when Get throws ArgumentError exactly where Score is 0 and
//                  leaves the stack as it was, so a lone overload may skip the scoring
//   kLuaFits       (optional) a Lua condition on the argument `@` that holds exactly where
//                  Score is not 0; with it GetFitting(L, i) reads an argument the condition
//                  held for (a host function's script-side wrapper checks it before the call)
//
// Supported: bool; integers (whole numbers, range-checked); float and double; enums (as
// numbers); std::string / std::string_view / const char* (Lua strings); std::vector<uint8_t>
// and std::span<const uint8_t> (bytes as a Lua string); std::vector<T> (arrays);
// std::optional<T> (nil is nullopt, and a trailing optional parameter may be left out);
// LuaValue, LuaTable, LuaFunction;
// std::function<R(A...)> parameters (a Lua function becomes a host callback); registered host
// classes by reference, pointer or std::shared_ptr (engine objects keep their identity);
// const ClassInfo* (a class table, the scripts' type descriptor).
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/ConverterFwd.h"
#include "platform/lua/LuaApi.h"
#include "platform/lua/LuaErrors.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaTable.h"
#include "platform/lua/ObjectBox.h"

namespace engine::lua {

class ClassRegistry;

namespace detail {

[[noreturn]] void ThrowBadArgument(lua_State* L, int index, const std::string& expected);
inline bool IsWholeNumber(double d) { return std::isfinite(d) && std::floor(d) == d; }
inline bool IsNoneOrNil(lua_State* L, int index) { return lua_type(L, index) <= LUA_TNIL; }
std::string Demangle(const std::type_info& t);
// The script name of the class registered for `type`, else the C++ name.
std::string ClassNameOf(const ClassRegistry& classes, std::type_index type);
// The object in box `b` as a `to`, or null; engine objects also by dynamic cast.
void* CastBox(const ObjectBox& b, std::type_index to, void* (*fromObject)(Object*));
// Object* -> T* when T is an engine object type (for CastBox).
template <class T>
void* FromObject(Object* o) {
    if constexpr (std::is_base_of_v<Object, T>)
        return dynamic_cast<T*>(o);
    else
        return nullptr;
}
// The type descriptor (class table) of `cls`, and back.
void PushClassTable(lua_State* L, const ClassInfo* cls);
const ClassInfo* ClassOfTable(lua_State* L, int index);

template <class T>
void PushShared(lua_State* L, const std::shared_ptr<T>& p) {
    if (!p) {
        lua_pushnil(L);
        return;
    }
    using Bare = std::remove_cv_t<T>;
    Bare* bare = const_cast<Bare*>(p.get());
    const ClassInfo* cls = nullptr;
    void* raw = nullptr;
    if constexpr (std::is_polymorphic_v<Bare>) {
        // The object's own class when it is registered, so its members are all reachable.
        if ((cls = FindClass(L, typeid(*bare)))) raw = dynamic_cast<void*>(bare);
    }
    if (!cls) {
        cls = FindClass(L, typeid(Bare));
        raw = bare;
    }
    if (!cls) throw std::runtime_error("no host class is registered for the C++ type " + Demangle(typeid(Bare)));
    PushBox(L, std::shared_ptr<void>(std::const_pointer_cast<Bare>(p), raw), cls);
}

// The object in the box at `index` as a T*, or null; an object of class T itself without a walk.
template <class T>
void* BoxedAs(lua_State* L, int index) {
    ObjectBox* b = ToBox(L, index);
    if (!b) return nullptr;
    return b->cls->type == typeid(T) ? b->ptr.get() : CastBox(*b, typeid(T), &FromObject<T>);
}

// Score for a host object parameter of type T: 3 when the box holds a T (or a derived class).
template <class T>
int ScoreObject(lua_State* L, int index) {
    return BoxedAs<T>(L, index) ? 3 : 0;
}

template <class T>
T* GetObject(lua_State* L, int index, bool requireAlive) {
    void* p = BoxedAs<T>(L, index);
    if (!p) ThrowBadArgument(L, index, ClassNameOf(*LinkOf(L)->classes, typeid(T)));
    T* t = static_cast<T*>(p);
    if constexpr (std::is_base_of_v<Object, T>) {
        if (requireAlive && !t->IsAlive())
            throw ArgumentError("the " + ClassNameOf(*LinkOf(L)->classes, typeid(T)) + " object has been destroyed");
    }
    return t;
}

}  // namespace detail

// A registered host class, by reference (the object itself; engine objects must be alive).
template <class T, class Enable>
struct Converter {
    static constexpr bool kGetChecksFit = true;
    static_assert(std::is_class_v<T>, "no Lua conversion for this type");
    static int Score(lua_State* L, int index) { return detail::ScoreObject<T>(L, index); }
    static T& Get(lua_State* L, int index) { return *detail::GetObject<T>(L, index, true); }
    static void Push(lua_State* L, const T& v) {
        if constexpr (std::is_base_of_v<Object, T>) {
            detail::PushShared(L, std::dynamic_pointer_cast<T>(const_cast<T&>(v).shared_from_this()));
        } else {
            static_assert(std::is_copy_constructible_v<T>, "host classes returned by value must be copyable");
            detail::PushShared(L, std::make_shared<T>(v));  // a copy, as a value type would be
        }
    }
    static std::string Describe(const ClassRegistry& r) { return detail::ClassNameOf(r, typeid(T)); }
};

template <class T>
struct Converter<std::shared_ptr<T>> {
    static int Score(lua_State* L, int index) {
        return detail::IsNoneOrNil(L, index) ? 1 : detail::ScoreObject<T>(L, index);
    }
    static std::shared_ptr<T> Get(lua_State* L, int index) {
        if (detail::IsNoneOrNil(L, index)) return nullptr;
        T* p = detail::GetObject<T>(L, index, false);
        return std::shared_ptr<T>(detail::ToBox(L, index)->ptr, p);
    }
    static void Push(lua_State* L, const std::shared_ptr<T>& p) { detail::PushShared(L, p); }
    static std::string Describe(const ClassRegistry& r) { return detail::ClassNameOf(r, typeid(T)); }
};

template <class T>
struct Converter<T*, std::enable_if_t<std::is_class_v<T>>> {
    static int Score(lua_State* L, int index) {
        return detail::IsNoneOrNil(L, index) ? 1 : detail::ScoreObject<T>(L, index);
    }
    static T* Get(lua_State* L, int index) {
        return detail::IsNoneOrNil(L, index) ? nullptr : detail::GetObject<T>(L, index, false);
    }
    static void Push(lua_State* L, T* p) {
        static_assert(std::is_base_of_v<Object, T>, "only engine objects can be returned by pointer");
        if (!p)
            lua_pushnil(L);
        else
            Converter<T>::Push(L, *p);
    }
    static std::string Describe(const ClassRegistry& r) { return detail::ClassNameOf(r, typeid(T)); }
};

template <>
struct Converter<bool> {
    static constexpr bool kGetChecksFit = true;
    static int Score(lua_State* L, int index) {
        const int t = lua_type(L, index);
        return t == LUA_TBOOLEAN ? 3 : t <= LUA_TNIL ? 1 : 0;
    }
    static bool Get(lua_State* L, int index) {
        if (!Score(L, index)) detail::ThrowBadArgument(L, index, "boolean");
        return GetFitting(L, index);
    }
    static constexpr std::string_view kLuaFits = "(@ == nil or type(@) == 'boolean')";
    static bool GetFitting(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
    static void Push(lua_State* L, bool b) { lua_pushboolean(L, b); }
    static std::string Describe(const ClassRegistry&) { return "boolean"; }
};

template <class T>
struct Converter<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool kGetChecksFit = true;
    static int Score(lua_State* L, int index) {
        if (lua_type(L, index) != LUA_TNUMBER) return 0;
        return detail::IsWholeNumber(lua_tonumber(L, index)) ? 3 : 1;
    }
    static T Get(lua_State* L, int index) {
        if (lua_type(L, index) != LUA_TNUMBER) detail::ThrowBadArgument(L, index, Name());
        return GetFitting(L, index);
    }
    static constexpr std::string_view kLuaFits = "type(@) == 'number'";
    static T GetFitting(lua_State* L, int index) {
        const lua_Number n = lua_tonumber(L, index);
        const double d = std::trunc(n);
        // max() + 1.0 is a power of two, exact as a double.
        if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
              d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
            throw ArgumentError("the number " + std::to_string(n) + " is out of range for " + Name());
        return static_cast<T>(d);
    }
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static std::string Name() {
        std::string n = sizeof(T) == 8 ? "int64" : sizeof(T) == 4 ? "int" : sizeof(T) == 2 ? "int16" : "int8";
        return std::is_signed_v<T> ? n : "u" + n;
    }
    static std::string Describe(const ClassRegistry&) { return Name(); }
};

template <class T>
struct Converter<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool kGetChecksFit = true;
    static int Score(lua_State* L, int index) {
        if (lua_type(L, index) != LUA_TNUMBER) return 0;
        return detail::IsWholeNumber(lua_tonumber(L, index)) ? 2 : 3;  // whole numbers prefer integers
    }
    static T Get(lua_State* L, int index) {
        if (lua_type(L, index) != LUA_TNUMBER) detail::ThrowBadArgument(L, index, Name());
        return GetFitting(L, index);
    }
    static constexpr std::string_view kLuaFits = "type(@) == 'number'";
    static T GetFitting(lua_State* L, int index) { return static_cast<T>(lua_tonumber(L, index)); }
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static std::string Name() { return sizeof(T) == 4 ? "float" : "number"; }
    static std::string Describe(const ClassRegistry&) { return Name(); }
};

template <class T>
struct Converter<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Under = Converter<std::underlying_type_t<T>>;
    static int Score(lua_State* L, int index) { return Under::Score(L, index) == 3 ? 3 : 0; }
    static T Get(lua_State* L, int index) { return static_cast<T>(Under::Get(L, index)); }
    static void Push(lua_State* L, T v) { Under::Push(L, static_cast<std::underlying_type_t<T>>(v)); }
    static std::string Describe(const ClassRegistry&) { return "enum " + detail::Demangle(typeid(T)); }
};

namespace detail {
inline int ScoreText(lua_State* L, int index) {
    const int t = lua_type(L, index);
    return t == LUA_TSTRING ? 3 : t == LUA_TNUMBER ? 1 : 0;
}
inline std::string_view GetText(lua_State* L, int index) {
    if (!ScoreText(L, index)) ThrowBadArgument(L, index, "string");
    size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    return {s, n};
}
}  // namespace detail

template <>
struct Converter<std::string> {
    static int Score(lua_State* L, int index) { return detail::ScoreText(L, index); }
    static std::string Get(lua_State* L, int index) { return std::string(detail::GetText(L, index)); }
    static void Push(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }
    static std::string Describe(const ClassRegistry&) { return "string"; }
};

// A view into the Lua string; valid while the value stays on the stack (a call's arguments do).
template <>
struct Converter<std::string_view> {
    static int Score(lua_State* L, int index) { return detail::ScoreText(L, index); }
    static std::string_view Get(lua_State* L, int index) { return detail::GetText(L, index); }
    static void Push(lua_State* L, std::string_view s) { lua_pushlstring(L, s.data(), s.size()); }
    static std::string Describe(const ClassRegistry&) { return "string"; }
};

template <>
struct Converter<const char*> {
    static int Score(lua_State* L, int index) { return detail::ScoreText(L, index); }
    static const char* Get(lua_State* L, int index) { return detail::GetText(L, index).data(); }
    static void Push(lua_State* L, const char* s) {
        if (s)
            lua_pushstring(L, s);
        else
            lua_pushnil(L);
    }
    static std::string Describe(const ClassRegistry&) { return "string"; }
};

// Byte buffers are Lua strings.
// A view of bytes (an asset's, say) pushed as a Lua string without a copy in between; as a
// parameter, a view into the Lua string, valid while the value stays on the stack.
template <>
struct Converter<std::span<const uint8_t>> {
    static int Score(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING ? 3 : 0; }
    static std::span<const uint8_t> Get(lua_State* L, int index) {
        if (!Score(L, index)) detail::ThrowBadArgument(L, index, "bytes (a string)");
        size_t n = 0;
        const auto* s = reinterpret_cast<const uint8_t*>(lua_tolstring(L, index, &n));
        return {s, n};
    }
    static void Push(lua_State* L, std::span<const uint8_t> b) {
        lua_pushlstring(L, reinterpret_cast<const char*>(b.data()), b.size());
    }
    static std::string Describe(const ClassRegistry&) { return "bytes"; }
};

// The same bytes, copied out of the Lua string.
template <>
struct Converter<std::vector<uint8_t>> {
    using Bytes = Converter<std::span<const uint8_t>>;
    static int Score(lua_State* L, int index) { return Bytes::Score(L, index); }
    static std::vector<uint8_t> Get(lua_State* L, int index) {
        const auto b = Bytes::Get(L, index);
        return std::vector<uint8_t>(b.begin(), b.end());
    }
    static void Push(lua_State* L, const std::vector<uint8_t>& b) { Bytes::Push(L, b); }
    static std::string Describe(const ClassRegistry& r) { return Bytes::Describe(r); }
};

template <class T>
struct Converter<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
    static int Score(lua_State* L, int index) {
        const int t = lua_type(L, index);
        return t == LUA_TTABLE ? 3 : t <= LUA_TNIL ? 1 : 0;
    }
    static std::vector<T> Get(lua_State* L, int index) {
        std::vector<T> out;
        if (detail::IsNoneOrNil(L, index)) return out;
        if (lua_type(L, index) != LUA_TTABLE) detail::ThrowBadArgument(L, index, "table");
        const size_t n = lua_objlen(L, index);
        out.reserve(n);
        for (size_t i = 1; i <= n; ++i) {
            lua_rawgeti(L, index, static_cast<int>(i));
            if (!Converter<T>::Score(L, -1)) {
                lua_pop(L, 1);
                throw ArgumentError("element " + std::to_string(i) + " of the array is not a " +
                                    Converter<T>::Describe(*detail::LinkOf(L)->classes));
            }
            out.push_back(Converter<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static void Push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        for (size_t i = 0; i < v.size(); ++i) {
            Converter<T>::Push(L, v[i]);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    }
    static std::string Describe(const ClassRegistry& r) { return Converter<T>::Describe(r) + "[]"; }
};

template <class T>
struct Converter<std::optional<T>> {
    static int Score(lua_State* L, int index) {
        return detail::IsNoneOrNil(L, index) ? 3 : Converter<T>::Score(L, index);
    }
    static std::optional<T> Get(lua_State* L, int index) {
        if (detail::IsNoneOrNil(L, index)) return std::nullopt;
        return Converter<T>::Get(L, index);
    }
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v)
            Converter<T>::Push(L, *v);
        else
            lua_pushnil(L);
    }
    static std::string Describe(const ClassRegistry& r) { return Converter<T>::Describe(r) + "?"; }
};

template <>
struct Converter<LuaFunction> {
    static int Score(lua_State* L, int index) {
        const int t = lua_type(L, index);
        return t == LUA_TFUNCTION ? 3 : t <= LUA_TNIL ? 1 : 0;
    }
    static LuaFunction Get(lua_State* L, int index) {
        if (!Score(L, index)) detail::ThrowBadArgument(L, index, "function");
        return LuaFunction(L, index, "callback");
    }
    static void Push(lua_State* L, const LuaFunction& f) { f.Push(L); }
    static std::string Describe(const ClassRegistry&) { return "function"; }
};

template <>
struct Converter<LuaTable> {
    static int Score(lua_State* L, int index) {
        const int t = lua_type(L, index);
        return t == LUA_TTABLE ? 3 : t <= LUA_TNIL ? 1 : 0;
    }
    static LuaTable Get(lua_State* L, int index) {
        if (!Score(L, index)) detail::ThrowBadArgument(L, index, "table");
        return LuaTable(L, index);
    }
    static void Push(lua_State* L, const LuaTable& t) { t.Push(L); }
    static std::string Describe(const ClassRegistry&) { return "table"; }
};

// A Lua function given where the host takes a callback; nil gives an empty std::function.
template <class R, class... A>
struct Converter<std::function<R(A...)>> {
    static int Score(lua_State* L, int index) { return Converter<LuaFunction>::Score(L, index); }
    static std::function<R(A...)> Get(lua_State* L, int index) {
        LuaFunction f = Converter<LuaFunction>::Get(L, index);
        if (f.empty()) return {};
        return f.ToCallback<R(A...)>();
    }
    static std::string Describe(const ClassRegistry&) { return "function"; }
};

// Types are their class tables.
template <>
struct Converter<const ClassInfo*> {
    static int Score(lua_State* L, int index) {
        return detail::IsNoneOrNil(L, index) ? 1 : detail::ClassOfTable(L, index) ? 3 : 0;
    }
    static const ClassInfo* Get(lua_State* L, int index) {
        if (!Score(L, index)) detail::ThrowBadArgument(L, index, "class");
        return detail::ClassOfTable(L, index);
    }
    static void Push(lua_State* L, const ClassInfo* cls) { detail::PushClassTable(L, cls); }
    static std::string Describe(const ClassRegistry&) { return "class"; }
};

}  // namespace engine::lua
