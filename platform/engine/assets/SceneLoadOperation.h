#pragma once
// Loading a scene over frames (SceneManager::LoadAsync): its description is read on the
// backend's thread (progress to 0.9); then, at an integration step where allowSceneActivation
// holds, the scene is built, sceneLoaded is raised and the operation completes.
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/SceneManager.h"

namespace engine {

class SceneLoadOperation final : public AsyncOperation {
public:
    // An empty reader (unknown scene) logs an error and completes without a scene.
    static std::shared_ptr<SceneLoadOperation> Start(SceneManager& scenes, std::string name,
                                                     SceneManager::SceneReader read, LoadSceneMode mode);

    const std::string& sceneName() const { return name_; }
    // The scene built, while it is loaded; null before completion or when the load failed.
    Scene* scene() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::string name_;
    std::string builtName_;
};

}  // namespace engine
