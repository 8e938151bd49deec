#include "platform/engine/assets/Resources.h"

#include "platform/engine/Engine.h"
#include "platform/engine/HeapPolicy.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AsyncBackend.h"
#include "platform/engine/assets/ObjectTemplate.h"

namespace engine {

std::shared_ptr<SceneObject> Resources::Instantiate(const std::shared_ptr<Object>& original, SceneObject* parent) {
    auto t = std::dynamic_pointer_cast<ObjectTemplate>(original);
    if (!t || !t->IsAlive()) return nullptr;
    return t->Instantiate(parent);
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto op = std::make_shared<UnloadUnusedAssetsOperation>();
    // Which assets are unused can only be known on the main thread, so the job carries no
    // work of its own; it still goes through the backend, so a test decides when it ends.
    auto job = std::make_shared<AsyncJob>("release unused assets", [](AsyncJob&) {});
    std::weak_ptr<UnloadUnusedAssetsOperation> weak = op;
    AsyncBackend::Start(
        op, job,
        [weak] {
            if (auto o = weak.lock()) o->released_ = AssetBundle::ReleaseUnused();
            HeapPolicy::ReturnFreedMemory();  // what the released assets held, and any other free memory
            return true;
        },
        Engine::Current().mainThread());
    return op;
}

}  // namespace engine
