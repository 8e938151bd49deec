/*
 * Keeps a scene's root objects and resolves slash paths from them, handing the part after the
 * first slash to the root's own child search.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace engine {

Scene::~Scene() = default;

std::shared_ptr<SceneObject> Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (!r->IsAlive() || r->Name() != first) continue;
        if (slash == std::string_view::npos) return r;
        // On a miss the loop goes on, since another root may share the name and hold the rest of
        // the path.
        if (auto f = r->FindChild(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

void Scene::AddRoot(const std::shared_ptr<SceneObject>& object) {
    object->scene_ = this;
    object->parent_ = nullptr;
    roots_.push_back(object);
}

void Scene::RemoveRoot(const SceneObject* object) {
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [object](auto& r) { return r.get() == object; }),
                 roots_.end());
    // The object is read after the erase, so the caller must hold its own reference to it.
    if (object->scene_ == this) const_cast<SceneObject*>(object)->scene_ = nullptr;
}

void Scene::DestroyAll() {
    // Iterates a copy because destroying a root can remove it from roots_.
    auto roots = roots_;
    for (auto& r : roots) Object::Destroy(r.get());
    roots_.clear();
}

}  // namespace engine
