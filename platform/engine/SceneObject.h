#pragma once
// A named object in a scene: active state, placement, children and components.
// Scenes own their root objects, objects own their children and their components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Component;
class Scene;

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    // Creates a root object in the active scene (or under `parent` when given).
    static std::shared_ptr<SceneObject> Create(std::string name, SceneObject* parent = nullptr);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    SceneObject* parent() const { return parent_; }
    // Moves this object under `parent` (null: to the root of its scene), keeping its local placement.
    void SetParent(SceneObject* parent);
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    // A descendant by slash path relative to this object ("Panel/OkButton"); inactive ones included.
    std::shared_ptr<SceneObject> FindChild(std::string_view path) const;
    // "Root/Child/Grandchild" from the scene's root.
    std::string Path() const;

    Scene* scene() const;
    // Marks the object's root to survive scene changes: it moves to the persistent scene.
    void DontDestroyOnLoad();

    template <class T, class... Args>
    std::shared_ptr<T> AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        AddComponentObject(c);
        return c;
    }
    // Adds an already-made component (used by scene data and by name-based creation).
    void AddComponentObject(const std::shared_ptr<Component>& component);

    template <class T>
    std::shared_ptr<T> GetComponent() const {
        for (auto& c : components_)
            if (auto t = std::dynamic_pointer_cast<T>(c); t && t->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> GetComponentInChildren() const {
        if (auto t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    std::shared_ptr<SceneObject> Ref() { return std::static_pointer_cast<SceneObject>(shared_from_this()); }

protected:
    void OnDestroyObject() override;

private:
    friend class Scene;
    friend class Component;
    friend class SceneManager;
    void RemoveComponent(const Component* c);
    void DetachFromParentOrScene();
    void NotifyActiveChanged();  // after this object's effective activity may have changed

    Transform transform_;
    bool activeSelf_ = true;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
