#pragma once
// The Lua C functions behind class tables and host objects. Each one converts C++
// exceptions into Lua errors carrying the message (prefixed with the member's name), so no
// exception ever unwinds into the interpreter.
#include "platform/lua/LuaApi.h"

namespace engine::lua {
struct Member;
}

namespace engine::lua::detail {

// Closure over a Member (light userdata upvalue): picks the overload and calls it.
int CallMember(lua_State* L);
// Called while the C++ exception a lone overload's call threw is handled: pushes the error
// CallMember raises for it ("arguments ... do not match ..." when they do not fit, else the
// call's own message), naming the member and the script position. Lua errors pass on.
void PushLoneCallError(lua_State* L, const Member& m);
// Objects' __index is a Lua function over the class's flattened lookup tables (see
// ClassRegistry.cpp). It calls these: the reader of one instance field or property (a closure
// over its Member; the object is argument 1), and, when a key is not found, the filler of
// the lookup tables (a closure over the class; true when it filled them).
int ReadMember(lua_State* L);
int FillLookup(lua_State* L);
// Object metatable __newindex: a closure over (props, class).
int ObjectNewIndex(lua_State* L);
// Class table metatable __index / __newindex: closures over the class.
int ClassIndex(lua_State* L);
int ClassNewIndex(lua_State* L);
// Shared by every object metatable (one closure each, so __eq works across classes).
int ObjectEquals(lua_State* L);
int ObjectToString(lua_State* L);
int ObjectCollect(lua_State* L);

}  // namespace engine::lua::detail
