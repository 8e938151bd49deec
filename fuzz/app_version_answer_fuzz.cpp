// Fuzz target: the hot update's version-check answer on arbitrary text. It either parses into
// texts and a flag or is refused with std::exception; never a crash.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/update/UpdateManagrHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto answer = UpdateManagrHelper::ParseVersionAnswer(text, "7", "https://content.example/game");
        if (text.find("needUpdates") == std::string::npos && answer.needUpdates != (answer.currentVersion != "7"))
            std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
