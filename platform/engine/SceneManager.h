#pragma once
// The loaded scenes: the active one, the persistent one that holds objects marked to
// survive scene changes, and the scenes known by name (the build's scene list).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/SceneDescription.h"

namespace engine {

class AsyncOperation;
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

    // Builds scene object trees from data (the "objects" array format of SceneDescription) as
    // roots of `scene`, or under `parent`: the whole tree exists before fields are read, and
    // components wake in tree order once every field is read. Scenes and object templates
    // share it. Returns the objects made for the array's elements. CheckObjectTypes throws
    // std::runtime_error naming `where` and the object when a component type is unknown.
    static void CheckObjectTypes(const nlohmann::json& objects, const std::string& where);
    std::vector<std::shared_ptr<SceneObject>> BuildObjects(const nlohmann::json& objects, Scene& scene,
                                                           SceneObject* parent = nullptr);

    // Scenes that are not known by name but can be found elsewhere (in loaded asset bundles):
    // Load(name) and LoadAsync(name) ask this when the name is not known. It answers an empty
    // function when it has no such scene; the function it gives reads the scene's description
    // on any thread and throws std::runtime_error naming what is wrong.
    using SceneReader = std::function<SceneDescription()>;
    using SceneSource = std::function<SceneReader(const std::string& name)>;
    void SetSceneSource(SceneSource source) { source_ = std::move(source); }
    // A reader for a known scene or one the scene source finds; empty when neither has it.
    SceneReader FindSceneReader(const std::string& name) const;

    // Loads a scene over the next frames: progress up to 0.9, then (while allowSceneActivation
    // holds) the scene is built at a frame's integration step, sceneLoaded is raised and the
    // operation completes. An unknown name logs an error and the operation completes without
    // a scene. Loading a scene held in a bundle reads it off the main thread.
    std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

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
    SceneSource source_;
};

}  // namespace engine
