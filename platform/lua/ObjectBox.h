#pragma once
// The userdata behind a host object in Lua: a shared handle to the object and its class.
// One box per object (the registry's identity table makes the same object the same value).
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/lua/LuaApi.h"

namespace engine::lua {

struct ClassInfo;

namespace detail {

constexpr uint32_t kBoxMagic = 0x436f5276;  // tells our boxes from other userdata

struct ObjectBox {
    uint32_t magic = kBoxMagic;
    std::shared_ptr<void> ptr;  // points at the object as its class `cls`
    const ClassInfo* cls = nullptr;
};

// Our box at `index`, or null for anything else.
inline ObjectBox* ToBox(lua_State* L, int index) {
    // Null for anything but userdata; a light userdata has length 0.
    auto* b = static_cast<ObjectBox*>(lua_touserdata(L, index));
    if (!b || lua_objlen(L, index) != sizeof(ObjectBox)) return nullptr;
    return b->magic == kBoxMagic ? b : nullptr;
}
// Pushes the object: the existing Lua value when the object is already known to Lua.
void PushBox(lua_State* L, std::shared_ptr<void> ptr, const ClassInfo* cls);
// The class registered for a C++ type in the state of `L`, or null.
const ClassInfo* FindClass(lua_State* L, std::type_index type);
// "Pevrin.Util" for our objects and class tables, else the Lua type name.
std::string DescribeValue(lua_State* L, int index);

}  // namespace detail
}  // namespace engine::lua
