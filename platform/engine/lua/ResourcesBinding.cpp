#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindResources(ClassRegistry& classes) {
    classes
        .Class<Resources>("Resources")
        // The asset at `path` in any loaded bundle (paths ignore case), or nil. Loading the
        // bundles is the resource manager's work; this finds what they hold.
        .Function("Load",
                  [](const std::string& path) -> std::shared_ptr<Object> {
                      for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
                          if (bundle->Contains(path)) return bundle->LoadAsset(path);
                      return nullptr;
                  })
        // A new scene object tree from a loaded object template, under `parent` or as a root;
        // nil for anything that is not a live template.
        .Function("Instantiate",
                  [](const std::shared_ptr<Object>& original, const std::shared_ptr<SceneObject>& parent) {
                      return Resources::Instantiate(original, parent.get());
                  })
        // Releases assets nothing holds any more, at the next frame's integration step.
        .Function("UnloadUnusedAssets", [] { Resources::UnloadUnusedAssets(); });
}

}  // namespace engine::lua
