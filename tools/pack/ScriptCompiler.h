#pragma once
// Turns a Lua script into what the package ships: the command line gives a LuaJIT bytecode
// compiler for `corvane pack --bytecode`.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::pack {

class ScriptCompiler {
public:
    virtual ~ScriptCompiler() = default;
    // `chunkName` is the script's path in the Lua folder ("Logic/Game.lua"). Throws
    // std::runtime_error with the compiler's message (file and line) for a script that does
    // not compile.
    virtual std::vector<uint8_t> Compile(const std::string& chunkName, const std::string& source) = 0;
};

}  // namespace corvane::pack
