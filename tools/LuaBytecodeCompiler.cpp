#include "tools/LuaBytecodeCompiler.h"

#include <lua.hpp>
#include <memory>
#include <stdexcept>

namespace corvane::tools {

std::vector<uint8_t> LuaBytecodeCompiler::Compile(const std::string& chunkName, const std::string& source) {
    std::unique_ptr<lua_State, void (*)(lua_State*)> L(luaL_newstate(), lua_close);
    if (!L) throw std::runtime_error("cannot start a Lua state");
    luaL_openlibs(L.get());
    const std::string name = "@" + chunkName;
    if (luaL_loadbuffer(L.get(), source.data(), source.size(), name.c_str()) != 0)
        throw std::runtime_error(lua_tostring(L.get(), -1));
    // string.dump(chunk, true): bytecode without debug information, as `luajit -b` writes it.
    lua_getglobal(L.get(), "string");
    lua_getfield(L.get(), -1, "dump");
    lua_pushvalue(L.get(), -3);
    lua_pushboolean(L.get(), 1);
    if (lua_pcall(L.get(), 2, 1, 0) != 0) throw std::runtime_error(lua_tostring(L.get(), -1));
    size_t length = 0;
    const char* bytes = lua_tolstring(L.get(), -1, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

}  // namespace corvane::tools
