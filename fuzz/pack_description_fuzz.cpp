// Fuzz target: the content source description pack.json on arbitrary text. It either parses
// or is refused with a std::runtime_error naming the file; never a crash.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "tools/pack/PackDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        corvane::pack::PackDescription::Parse(std::string(reinterpret_cast<const char*>(data), size), "pack.json");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
