#pragma once
// Compiles Lua scripts to LuaJIT bytecode (debug information stripped), for `corvane pack
// --bytecode`. The host's interpreter loads the result like the source.
#include "tools/pack/ScriptCompiler.h"

namespace corvane::tools {

class LuaBytecodeCompiler final : public pack::ScriptCompiler {
public:
    std::vector<uint8_t> Compile(const std::string& chunkName, const std::string& source) override;
};

}  // namespace corvane::tools
