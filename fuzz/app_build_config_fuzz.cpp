// Fuzz target: the build configuration map on arbitrary text, then every kind of value the
// host reads from it. Bad text or a wrong kind is a std::exception or the kind's default (the
// mismatch logged), never a crash.
#include <cstdint>
#include <exception>
#include <string>

#include "app/bridge/Util.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine engine;  // mismatches go to the engine log
    const std::string text(reinterpret_cast<const char*>(data), size);
    Pevrin::BuildConfigMapPtr map;
    try {
        map = Pevrin::Util::ConvertToBuildConfigMap(text);
    } catch (const std::exception&) {
        return 0;
    }
    for (const auto& [key, value] : *map) {
        (void)value;
        Pevrin::Util::GetValueInBuildConfig<std::string>(map, key);
        Pevrin::Util::GetValueInBuildConfig<int>(map, key);
        Pevrin::Util::GetValueInBuildConfig<bool>(map, key);
        Pevrin::Util::GetValueInBuildConfig<double>(map, key);
    }
    Pevrin::Util::GetValueInBuildConfig<std::string>(map, "resVer");
    return 0;
}
