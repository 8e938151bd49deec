// Fuzz target: scene and object template JSON on arbitrary text. A description either parses
// or is refused with std::runtime_error naming the fault; a template that parses is also built
// into scene objects (unknown component types refused the same way). Never a crash.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ObjectTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::SceneDescription::Parse(text);
    } catch (const std::runtime_error&) {
    }
    try {
        auto templ = engine::ObjectTemplate::Parse("fuzz.template", text);
        auto root = templ->Instantiate();
        if (root) engine::Object::Destroy(root);
    } catch (const std::runtime_error&) {
    }
    engine.Step();
    return 0;
}
