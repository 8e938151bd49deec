/*
 * Hands each script straight to the engine's bytecode compiler, keeping no state between calls.
 */
#include "tools/LuaBytecodeCompiler.h"

#include "platform/lua/Bytecode.h"

namespace corvane::tools {

std::vector<uint8_t> LuaBytecodeCompiler::Compile(const std::string& chunkName, const std::string& source) {
    return engine::lua::CompileToBytecode(chunkName, source);
}

}  // namespace corvane::tools
