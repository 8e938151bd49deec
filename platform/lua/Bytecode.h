#pragma once
// Compiles a Lua chunk to the interpreter's bytecode with the debug information stripped
// (what `string.dump(chunk, true)` gives), in a state of its own that runs nothing. The host
// loads the result like the source.
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace engine::lua {

// A chunk that does not compile; the message is the compiler's ("name:line: ...").
class CompileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `chunkName` names the chunk in messages ("Logic/Game.lua"). Throws CompileError.
std::vector<uint8_t> CompileToBytecode(std::string_view chunkName, std::string_view source);

}  // namespace engine::lua
