#pragma once
// The one place the Lua C API is included. LuaJIT's own wrapper comes first (it puts the C
// headers in an extern "C" block), before any native module is declared.
#include <lua.hpp>
