#pragma once
// The base of every behaviour attached to a scene object. Life-cycle, in order:
//   Awake      when added (or when its object first becomes active)
//   OnEnable   the first time: before its first Start/Update, in the frame's start phase;
//              later: whenever it is enabled again
//   Start      once, right after the first OnEnable
//   FixedUpdate / Update / LateUpdate / OnGUI   every frame while active and enabled
//   OnDisable  when disabled, deactivated or destroyed
//   OnDestroy  when destroyed
// plus OnApplicationQuit, OnApplicationPause(paused) and OnApplicationFocus(focused).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class ComponentFields;

class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    std::shared_ptr<SceneObject> sceneObjectRef() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, and its scene object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    template <class T>
    std::shared_ptr<T> GetComponent() const;

    // Starts a routine owned by this component; its first step runs inside this call.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // The type name scripts and logs see; defaults to the registered name.
    virtual std::string TypeName() const;
    // "<object name> (<TypeName>)", the text form of a component.
    std::string ToString() const;

    // Fields of a component described in scene data (see ComponentFields).
    virtual void ReadFields(const ComponentFields&) {}
    // The scene-data fields this component was built from (null for one made by code); a
    // clone of its object is built from them (see ObjectClone.h).
    const std::shared_ptr<const nlohmann::json>& sourceFields() const { return sourceFields_; }
    void SetSourceFields(std::shared_ptr<const nlohmann::json> fields) { sourceFields_ = std::move(fields); }

    // Life-cycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Whether Update/LateUpdate/OnGUI run for this component now.
    bool Runs() const { return IsAlive() && started_ && enableNotified_; }

protected:
    void OnDestroyObject() override;

private:
    friend class SceneObject;
    friend class Engine;
    friend class ComponentRegistry;
    friend class SceneManager;
    void Attach(SceneObject* owner) { owner_ = owner; }
    // Called when the component may have become (in)active.
    void Refresh();

    SceneObject* owner_ = nullptr;
    std::string typeName_;
    std::shared_ptr<const nlohmann::json> sourceFields_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool started_ = false;
    bool pending_ = false;
};

}  // namespace engine

#include "platform/engine/SceneObject.h"

namespace engine {
template <class T>
std::shared_ptr<T> Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
}  // namespace engine
