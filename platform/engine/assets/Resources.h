#pragma once
// Engine-wide asset services: making instances of object templates and releasing assets that
// nothing uses any more.
#include <memory>

#include "platform/engine/AsyncOperation.h"

namespace engine {

class Object;
class SceneObject;

class Resources {
public:
    // A new scene object tree from an object template (a root of the active scene, or a child of
    // `parent`). Null for anything that is not a live template. Throws std::runtime_error for a
    // template that names an unknown component type.
    static std::shared_ptr<SceneObject> Instantiate(const std::shared_ptr<Object>& original,
                                                    SceneObject* parent = nullptr);

    // Releases, at a frame's integration step, every asset taken out of a bundle that nothing
    // but the bundle holds, and every asset of an unloaded bundle that nothing holds. The
    // operation completes in the same step; releasedCount() tells how many went.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
};

class UnloadUnusedAssetsOperation final : public AsyncOperation {
public:
    size_t releasedCount() const { return released_; }

private:
    friend class Resources;
    size_t released_ = 0;
};

}  // namespace engine
