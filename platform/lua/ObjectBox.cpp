/*
 * Turns shared C++ objects into Lua userdata and finds the registered class behind a Lua value or
 * C++ type. PushBox gives one object one Lua value by way of an identity table kept in the Lua
 * registry. The class lookups go through the StateLink of the state and give null when there is
 * none, and the naming helpers build error texts on top of them.
 */
#include "platform/lua/ObjectBox.h"

#include <cxxabi.h>

#include <cstdlib>
#include <new>

#include "platform/lua/ClassRegistry.h"
#include "platform/lua/Converter.h"
#include "platform/lua/StateLink.h"

namespace engine::lua::detail {

// `cls` must not be null. Either path leaves exactly one value on the stack.
void PushBox(lua_State* L, std::shared_ptr<void> ptr, const ClassInfo* cls) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->registry->identityTableRef());  // [ids]
    // Engine objects are keyed by instance id, the rest by address. One key is a number and the
    // other a light userdata, so the two kinds cannot collide.
    if (cls->toObject)
        lua_pushnumber(L, static_cast<lua_Number>(cls->toObject(ptr.get())->InstanceId()));
    else
        lua_pushlightuserdata(L, ptr.get());  // [ids key]
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);  // [ids key value]
    if (!lua_isnil(L, -1)) {
        lua_replace(L, -3);  // [value key]
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    void* mem = lua_newuserdata(L, sizeof(ObjectBox));  // [ids key box]
    auto* box = new (mem) ObjectBox();
    box->ptr = std::move(ptr);
    box->cls = cls;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatableRef);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    // One copy slides under the table and stays as the result; rawset then uses up the key and the
    // other copy.
    lua_insert(L, -4);  // [box ids key box]
    lua_rawset(L, -3);  // [box ids]
    lua_pop(L, 1);
}

const ClassInfo* FindClass(lua_State* L, std::type_index type) {
    StateLink* link = LinkOf(L);
    return link && link->classes ? link->classes->FindClass(type) : nullptr;
}

std::string DescribeValue(lua_State* L, int index) {
    if (ObjectBox* b = ToBox(L, index)) return b->cls->fullName;
    if (const ClassInfo* c = ClassOfTable(L, index)) return "class " + c->fullName;
    return lua_typename(L, lua_type(L, index));
}

void ThrowBadArgument(lua_State* L, int index, const std::string& expected) {
    throw ArgumentError("argument " + std::to_string(index) + ": " + expected + " expected, got " +
                        DescribeValue(L, index));
}

std::string Demangle(const std::type_info& t) {
    int status = 0;
    char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : t.name();
    // The demangled name is malloc memory that the caller must release; free accepts null, so a
    // failed call needs no branch.
    std::free(name);
    return out;
}

std::string ClassNameOf(const ClassRegistry& classes, std::type_index type) {
    if (const ClassInfo* c = classes.FindClass(type)) return c->fullName;
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

void* CastBox(const ObjectBox& b, std::type_index to, void* (*fromObject)(Object*)) {
    if (void* p = CastUp(b.cls, b.ptr.get(), to)) return p;
    // The way through Object needs both a class with `toObject` and a caller that supplies
    // `fromObject`.
    if (b.cls->toObject && fromObject) return fromObject(b.cls->toObject(b.ptr.get()));
    return nullptr;
}

void PushClassTable(lua_State* L, const ClassInfo* cls) {
    if (!cls)
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, cls->classTableRef);
}

const ClassInfo* ClassOfTable(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TTABLE) return nullptr;
    StateLink* link = LinkOf(L);
    if (!link || !link->classes) return nullptr;
    // The pushes below would shift a relative index, so it is made absolute: -1 with three values
    // on the stack becomes 3. Pseudo-indices stay as they are.
    index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
    lua_rawgeti(L, LUA_REGISTRYINDEX, link->classes->classTablesRef());
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return cls;
}

}  // namespace engine::lua::detail
