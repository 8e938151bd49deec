#pragma once
// The loaded scenes: the active one, the persistent one that holds objects marked to
// survive scene changes, and the scenes known by name (the build's scene list).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/SceneDescription.h"

namespace engine {

class Scene;
class SceneObject;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    Scene& activeScene() const { return *active_; }
    Scene& persistentScene() const { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;

    // Scenes known by name; the first one added is the first scene.
    void AddScene(SceneDescription description);
    bool HasScene(const std::string& name) const { return known_.count(name) != 0; }
    const SceneDescription* FindScene(const std::string& name) const;
    const std::string& firstSceneName() const { return first_; }

    // Builds a scene from its description. Single unloads every other scene except the
    // persistent one first. Throws std::runtime_error naming the fault (unknown component type...).
    Scene& Load(const SceneDescription& description, LoadSceneMode mode = LoadSceneMode::Single);
    Scene& Load(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void Unload(Scene& scene);
    void UnloadAll();

    // An object by absolute slash path, searched through every loaded scene; inactive ones included.
    std::shared_ptr<SceneObject> Find(const std::string& path) const;

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;

private:
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    std::map<std::string, SceneDescription> known_;
    std::string first_;
};

} // namespace engine
