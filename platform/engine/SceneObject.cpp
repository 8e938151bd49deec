/*
 * Implements the object tree: parents own their children through shared pointers, and children
 * point back with a plain pointer. A scene pointer is kept at the root, so an object finds its
 * scene by walking up. Changes of activity or parent run down the tree through
 * NotifyActiveChanged, which refreshes components at each level. Operations that detach an object
 * hold a reference to it meanwhile, since the list they remove it from may be its last owner.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace engine {

SceneObject::SceneObject(std::string name) : transform_(*this) { SetName(std::move(name)); }
SceneObject::~SceneObject() = default;

std::shared_ptr<SceneObject> SceneObject::Create(std::string name, SceneObject* parent) {
    auto o = std::make_shared<SceneObject>(std::move(name));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    } else {
        Engine::Current().scenes().activeScene().AddRoot(o);
    }
    return o;
}

// An object counts as active when it and its ancestors are active, so an active child under an
// inactive parent gives false.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    NotifyActiveChanged();
}

void SceneObject::NotifyActiveChanged() {
    // Refreshing can run component code that alters this object, so it is kept alive and both
    // lists are walked as copies.
    auto keep = Ref();
    auto comps = components_;
    for (auto& c : comps) c->Refresh();
    auto kids = children_;
    for (auto& k : kids) k->NotifyActiveChanged();
}

Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void SceneObject::DetachFromParentOrScene() {
    if (parent_) {
        auto& v = parent_->children_;
        // This may drop the last owning reference, and parent_ is written afterwards, so callers
        // hold one across the call.
        v.erase(std::remove_if(v.begin(), v.end(), [this](auto& c) { return c.get() == this; }), v.end());
        parent_ = nullptr;
    } else if (scene_) {
        scene_->RemoveRoot(this);
    }
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // an object cannot become its own descendant
    auto keep = Ref();
    // Read before detaching, which clears the links that lead to the scene. An object moved to the
    // top level thus stays in its own scene.
    Scene* home = scene();
    DetachFromParentOrScene();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(keep);
    } else {
        (home ? *home : Engine::Current().scenes().activeScene()).AddRoot(keep);
    }
    // The new ancestors may differ in activity, so the whole subtree is refreshed.
    NotifyActiveChanged();
}

std::shared_ptr<SceneObject> SceneObject::FindChild(std::string_view path) const {
    if (path.empty()) return nullptr;
    const SceneObject* at = this;
    std::shared_ptr<SceneObject> found;
    size_t start = 0;
    // For "A/B" the first turn takes "A" and moves start to 2, and the second takes "B" and ends.
    // A trailing slash gives an empty last part, which matches just a child with an empty name.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        found = nullptr;
        for (auto& c : at->children_)
            if (c->IsAlive() && c->Name() == part) {
                found = c;
                // The first live child of that name is followed without backtracking, even if a
                // later sibling of the same name holds the rest of the path.
                break;
            }
        if (!found) return nullptr;
        if (slash == std::string_view::npos) break;
        at = found.get();
        start = slash + 1;
    }
    return found;
}

std::string SceneObject::Path() const {
    std::string p = Name();
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->Name() + "/" + p;
    return p;
}

void SceneObject::DontDestroyOnLoad() {
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    Scene& persistent = Engine::Current().scenes().persistentScene();
    if (root->scene_ == &persistent) return;
    auto keep = root->Ref();
    if (root->scene_) root->scene_->RemoveRoot(root);
    persistent.AddRoot(keep);
}

void SceneObject::AddComponentObject(const std::shared_ptr<Component>& component) {
    if (!component || !IsAlive()) return;
    // Attached before being tracked and refreshed, so that the component already has its object
    // when Refresh runs.
    component->Attach(this);
    components_.push_back(component);
    Engine::Current().Track(component);
    component->Refresh();
}

void SceneObject::RemoveComponent(const Component* c) {
    components_.erase(std::remove_if(components_.begin(), components_.end(), [c](auto& x) { return x.get() == c; }),
                      components_.end());
}

void SceneObject::OnDestroyObject() {
    auto keep = Ref();
    // Copies are walked because destroyed components and children can take themselves out of the
    // lists. The object leaves its parent or scene last, so its ancestors stay reachable while its
    // parts are torn down.
    auto comps = components_;
    for (auto& c : comps) Object::Destroy(c.get());
    auto kids = children_;
    for (auto& k : kids) Object::Destroy(k.get());
    DetachFromParentOrScene();
}

}  // namespace engine
