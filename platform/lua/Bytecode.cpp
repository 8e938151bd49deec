#include "platform/lua/Bytecode.h"

#include <memory>
#include <string>

#include "platform/lua/LuaApi.h"

namespace engine::lua {

namespace {

std::string TopText(lua_State* L) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    return text ? std::string(text, length) : std::string("(no message)");
}

}  // namespace

std::vector<uint8_t> CompileToBytecode(std::string_view chunkName, std::string_view source) {
    std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
    lua_State* L = state.get();
    if (!L) throw CompileError("cannot start a Lua state to compile " + std::string(chunkName) + ": out of memory");
    luaL_openlibs(L);
    const std::string name = "@" + std::string(chunkName);
    if (luaL_loadbuffer(L, source.data(), source.size(), name.c_str()) != 0) throw CompileError(TopText(L));
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "dump");
    lua_pushvalue(L, -3);
    lua_pushboolean(L, 1);
    if (lua_pcall(L, 2, 1, 0) != 0) throw CompileError(TopText(L));
    size_t length = 0;
    const char* bytes = lua_tolstring(L, -1, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

}  // namespace engine::lua
