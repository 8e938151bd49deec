#pragma once
// Every live component of a kind on an object and below it, in hierarchy order (the object's
// own first, then each child's tree in turn):
//
//   for (auto& g : GetComponentsInChildren<ui::Graphic>(*panel, true)) g->SetMaterial(nullptr);
//
// Without `includeInactive` a branch whose object is inactive in the hierarchy is left out
// with everything under it; with it, inactive objects count as well.
#include <memory>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace engine {

template <class T>
void CollectComponentsInChildren(const SceneObject& o, bool includeInactive, std::vector<std::shared_ptr<T>>& out) {
    if (!o.IsAlive() || (!includeInactive && !o.activeInHierarchy())) return;
    for (auto& c : o.components())
        if (auto t = std::dynamic_pointer_cast<T>(c); t && t->IsAlive()) out.push_back(t);
    for (auto& ch : o.children()) CollectComponentsInChildren(*ch, includeInactive, out);
}

template <class T>
std::vector<std::shared_ptr<T>> GetComponentsInChildren(const SceneObject& o, bool includeInactive = false) {
    std::vector<std::shared_ptr<T>> out;
    CollectComponentsInChildren(o, includeInactive, out);
    return out;
}

}  // namespace engine
