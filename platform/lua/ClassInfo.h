#pragma once
// What the registry knows about one host class: its script name, its C++ type, its base
// class, its members, and the Lua tables that expose it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/lua/LuaApi.h"
#include "platform/lua/Member.h"

namespace engine {
class Object;
}

namespace engine::lua {

class ClassRegistry;

struct ClassInfo {
    ClassInfo(std::string fullName, std::type_index type) : fullName(std::move(fullName)), type(type) {}

    std::string fullName;  // "Pevrin.Util"
    std::type_index type;
    ClassRegistry* registry = nullptr;

    std::optional<std::type_index> baseType;
    const ClassInfo* base = nullptr;       // set once the base class is registered too
    void* (*toBase)(void*) = nullptr;      // this class's pointer -> its base's pointer
    Object* (*toObject)(void*) = nullptr;  // set for engine objects
    // Text form for scripts (__tostring); empty: the default one.
    std::function<std::string(void*)> toString;
    // Value equality of two objects of this class (__eq); empty: the same host object.
    bool (*equals)(const void*, const void*) = nullptr;
    // An enumeration: its members are its named values (static, read-only).
    bool isEnum = false;

    std::map<std::string, std::unique_ptr<Member>, std::less<>> members;

    // Lua-side tables, as registry references.
    int classTableRef = LUA_NOREF;   // the table scripts see (Pevrin.Util)
    int propsRef = LUA_NOREF;        // instance fields and properties, chained to the base's
    int staticPropsRef = LUA_NOREF;  // static fields and properties
    int metatableRef = LUA_NOREF;    // the metatable of this class's objects
    // What an object's key reaches, flattened from the members of this class and its bases:
    // instance functions of this class and then of each base (name -> closure), and
    // fields and properties likewise (name -> the closure that reads the member); the first
    // name found wins, and functions are looked up before fields. Filled on the first lookup
    // that misses, emptied whenever this class or a base gains a member or a base.
    int lookupMethodsRef = LUA_NOREF;
    int lookupGettersRef = LUA_NOREF;
    mutable bool lookupFilled = false;

    bool isEngineObject() const { return toObject != nullptr; }
    bool constructible() const { return members.count("New") != 0; }
    // This class or a base of it (registered or declared) is `t`.
    bool DerivesFrom(std::type_index t) const;
    // The member with that name here or in a base class, or null.
    const Member* FindMember(std::string_view name) const;
    // Members of this class, then of its bases (a name hidden by a derived class is left out).
    std::vector<const Member*> AllMembers() const;
};

// The pointer `p` of an object of class `cls` as a T*, walking up the registered bases;
// null when T is not among them.
void* CastUp(const ClassInfo* cls, void* p, std::type_index to);

}  // namespace engine::lua
