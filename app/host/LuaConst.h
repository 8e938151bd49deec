#pragma once
// Configuration the binding layer reads, set once on first use. The remote script debugger
// stays off; the host itself reads none of these.
#include <string>

class LuaConst {
public:
    static const std::string& luaDir();         // data path + "/Scripts/Corvane/Lua"
    static const std::string& bindingLuaDir();  // data path + "/Scripts/Corvane/LuaBinding/Lua"
    static inline const std::string osDir = "Android";
    static const std::string& luaResDir();  // "{0}/{1}/Lua" with the persistent data path and osDir
    static const std::string& zbsDir();     // luaResDir + "/mobdebug/"
    static inline bool openLuaSocket = true;
    static inline bool openLuaDebugger = false;
    static void Reset();
};
