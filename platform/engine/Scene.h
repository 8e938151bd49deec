#pragma once
// A loaded scene: a name and its root objects.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();

    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
    bool isLoaded() const { return loaded_; }
    // A root, then descendants, by slash path ("Canvas/CommonUIParents/PrivacysUI").
    std::shared_ptr<SceneObject> Find(std::string_view path) const;

    void AddRoot(const std::shared_ptr<SceneObject>& object);
    void RemoveRoot(const SceneObject* object);
    // Destroys every root object (used when the scene unloads).
    void DestroyAll();

private:
    friend class SceneManager;
    std::string name_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
    bool loaded_ = true;
};

}  // namespace engine
