#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

// Lets scripts read a text asset either as text or as bytes; neither property has a setter, so the
// asset cannot be assigned to through them.
void BindTextAsset(ClassRegistry& classes) {
    classes.Class<TextAsset>("TextAsset")
        .Base<Object>()
        .Property("text", [](const TextAsset& t) { return t.text(); })
        .Property("bytes", [](const TextAsset& t) { return t.bytes(); });
}

}  // namespace engine::lua
