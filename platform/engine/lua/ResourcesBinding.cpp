#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindResources(ClassRegistry& classes) {
    classes
        .Class<Resources>("Resources")
        // A copy of a loaded object template (or of a scene object) under `parent`, or a root.
        .Function("Instantiate",
                  [](const std::shared_ptr<Object>& original, const std::shared_ptr<SceneObject>& parent) {
                      return Resources::Instantiate(original, parent.get());
                  })
        // Releases assets nothing holds any more, at the next frame's integration step.
        .Function("UnloadUnusedAssets", [] { Resources::UnloadUnusedAssets(); });
}

}  // namespace engine::lua
