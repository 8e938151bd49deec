// Fuzz target: the PNG texture decoder on arbitrary bytes. A texture either decodes to
// width x height RGBA pixels or is refused with a std::runtime_error; never a crash or an
// allocation a small file should not cause.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/engine/assets/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto texture = engine::Texture2D::Decode("fuzz.png", std::span<const uint8_t>(data, size));
        if (texture->width() <= 0 || texture->height() <= 0) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
