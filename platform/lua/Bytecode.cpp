#include "platform/lua/Bytecode.h"

#include <algorithm>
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

// The interpreter shortens a long chunk name in its messages to "..." and the name's tail, so a
// deep path would lose its folders; put the whole name back in front of the line number.
std::string WithWholeChunkName(std::string message, std::string_view chunkName) {
    if (message.rfind("...", 0) != 0) return message;
    for (size_t tail = std::min(chunkName.size(), message.size() - 3); tail > 0; --tail) {
        if (message.size() > 3 + tail && message[3 + tail] == ':' &&
            chunkName.substr(chunkName.size() - tail) == std::string_view(message).substr(3, tail))
            return std::string(chunkName) + message.substr(3 + tail);
    }
    return message;
}

}  // namespace

std::vector<uint8_t> CompileToBytecode(std::string_view chunkName, std::string_view source) {
    std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
    lua_State* L = state.get();
    if (!L) throw CompileError("cannot start a Lua state to compile " + std::string(chunkName) + ": out of memory");
    luaL_openlibs(L);
    const std::string name = "@" + std::string(chunkName);
    if (luaL_loadbuffer(L, source.data(), source.size(), name.c_str()) != 0)
        throw CompileError(WithWholeChunkName(TopText(L), chunkName));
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
