/*
 * Finds or makes the component that steps routines for resource code; the weak pointer remembers
 * it between calls without keeping a destroyed one alive.
 */
#include "res/facade/ResourceEnumerator.h"

#include "platform/engine/SceneObject.h"

namespace com::tolva::plugin::res {

ResourceEnumerator& ResourceEnumerator::Instance() {
    auto current = instance_.lock();
    if (!current || !current->IsAlive()) {
        auto holder = engine::SceneObject::Create("ResourceContinue");
        holder->DontDestroyOnLoad();
        current = holder->AddComponent<ResourceEnumerator>();
        instance_ = current;
    }
    return *current;
}

}  // namespace com::tolva::plugin::res
