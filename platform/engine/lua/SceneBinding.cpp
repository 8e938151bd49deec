#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {

// A scene as a value: its name. Members read the loaded scene of that name at the moment of
// the call, so a value held across a scene change reads as not loaded instead of dangling.
struct SceneValue {
    std::string name;
    bool operator==(const SceneValue&) const = default;
    Scene* Loaded() const {
        for (Scene* s : Engine::Current().scenes().loadedScenes())
            if (s->name() == name) return s;
        return nullptr;
    }
};

}  // namespace

void BindScene(ClassRegistry& classes) {
    classes.Class<SceneValue>("Scene")
        .Function("GetActive", [] { return SceneValue{Engine::Current().scenes().activeScene().name()}; })
        .Property("name", [](const SceneValue& s) { return s.name; })
        .Property("isLoaded", [](const SceneValue& s) { return s.Loaded() != nullptr; })
        .Property("rootCount",
                  [](const SceneValue& s) { return s.Loaded() ? static_cast<int>(s.Loaded()->roots().size()) : 0; })
        .Method("GetRootSceneObjects",
                [](const SceneValue& s) {
                    Scene* scene = s.Loaded();
                    return scene ? scene->roots() : std::vector<std::shared_ptr<SceneObject>>{};
                })
        .ValueEquality()
        .ToString([](const SceneValue& s) { return s.name; });
}

}  // namespace engine::lua
