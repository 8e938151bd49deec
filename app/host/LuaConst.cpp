/*
 * Builds each script directory path on first request from the current engine's paths and keeps it
 * in a file-local optional, so later calls return a reference to the same string.
 */
#include "app/host/LuaConst.h"

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/text/Format.h"

namespace {
std::optional<std::string> g_luaDir, g_bindingDir, g_luaResDir, g_zbsDir;
engine::Application& App() { return engine::Engine::Current().application(); }
}  // namespace

const std::string& LuaConst::luaDir() {
    if (!g_luaDir) g_luaDir = App().dataPath() + "/Scripts/Corvane/Lua";
    return *g_luaDir;
}

const std::string& LuaConst::bindingLuaDir() {
    if (!g_bindingDir) g_bindingDir = App().dataPath() + "/Scripts/Corvane/LuaBinding/Lua";
    return *g_bindingDir;
}

const std::string& LuaConst::luaResDir() {
    // With a persistent path of "/data" this gives "/data/Android/Lua", and zbsDir then gives
    // "/data/Android/Lua/mobdebug/".
    if (!g_luaResDir) g_luaResDir = engine::text::Format("{0}/{1}/Lua", App().persistentDataPath(), osDir);
    return *g_luaResDir;
}

const std::string& LuaConst::zbsDir() {
    if (!g_zbsDir) g_zbsDir = luaResDir() + "/mobdebug/";
    return *g_zbsDir;
}

// References returned earlier dangle after this; callers must ask for the paths again.
void LuaConst::Reset() {
    g_luaDir.reset();
    g_bindingDir.reset();
    g_luaResDir.reset();
    g_zbsDir.reset();
    openLuaSocket = true;
}
