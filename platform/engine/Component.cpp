/*
 * Turns changes in a component's state into life-cycle callbacks. Refresh compares what should be
 * running with what has already been notified and calls only the callbacks that are due, while the
 * first OnEnable is handed to the engine's start queue. Routines go through the current engine's
 * scheduler with the component as their owner.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

std::shared_ptr<SceneObject> Component::sceneObjectRef() const { return owner_ ? owner_->Ref() : nullptr; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Refresh();
}

bool Component::IsActiveAndEnabled() const { return IsAlive() && enabled_ && owner_ && owner_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive()) return {};
    auto self = std::static_pointer_cast<Component>(shared_from_this());
    return Engine::Current().routines().Start(self, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (auto* e = Engine::TryCurrent()) e->routines().Stop(handle.state());
}

void Component::StopAllRoutines() {
    if (auto* e = Engine::TryCurrent()) e->routines().StopAllOf(this);
}

// Without a registered name the C++ type name is demangled and its namespaces cut off:
// engine::Camera gives "Camera".
std::string Component::TypeName() const {
    if (!typeName_.empty()) return typeName_;
    int status = 0;
    const char* raw = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : raw;
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string Component::ToString() const {
    return (owner_ ? owner_->Name() : std::string("null")) + " (" + TypeName() + ")";
}

void Component::Refresh() {
    if (!IsAlive() || !owner_) return;
    Engine* e = Engine::TryCurrent();
    if (e && e->buildingScene) return;  // the scene builder wakes everything once the scene is complete
    const bool active = owner_->activeInHierarchy();
    // Awake needs only an active object, so it runs even for a disabled component. The flag is set
    // first because Awake may call SetEnabled, which enters Refresh again.
    if (active && !awoken_) {
        awoken_ = true;
        Awake();
        if (!IsAlive()) return;
    }
    // enabled_ is read after Awake, so a component that disables itself there is not queued.
    const bool shouldRun = active && enabled_;
    if (shouldRun && !enableNotified_) {
        if (!started_) {
            // The first OnEnable waits for the frame's start phase, just before Start.
            if (e) e->QueueFirstEnable(std::static_pointer_cast<Component>(shared_from_this()));
        } else {
            enableNotified_ = true;
            OnEnable();
        }
    } else if (!shouldRun && enableNotified_) {
        enableNotified_ = false;
        OnDisable();
    }
}

// OnDisable runs only after an OnEnable and OnDestroy only after an Awake, both before the
// component leaves its owner so they can still reach it.
void Component::OnDestroyObject() {
    if (enableNotified_) {
        enableNotified_ = false;
        OnDisable();
    }
    if (awoken_) OnDestroy();
    StopAllRoutines();
    if (owner_) owner_->RemoveComponent(this);
}

}  // namespace engine
