/*
 * Describes the root of the script class tree: Object, with Component and SceneObject built on it.
 * Registration stores small adapters; the real work happens when a script calls one and it
 * forwards to the host object or to the engine current at that moment. Both GetComponent methods
 * share one lookup by type name. A lookup that finds nothing gives null, while adding a component
 * of an unknown type throws.
 */
#include "platform/engine/lua/RegisterEngineTypes.h"

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {

// The first live component of `obj` whose type name is `type`.
std::shared_ptr<Component> ComponentNamed(const SceneObject& obj, const std::string& type) {
    // The liveness test comes first so that a destroyed component still in the list cannot hide a
    // live one of the same type behind it. The name comparison is exact, case included.
    for (auto& c : obj.components())
        if (c->IsAlive() && c->TypeName() == type) return c;
    return nullptr;
}

}  // namespace

void RegisterEngineTypes(ClassRegistry& classes) {
    // The instance id goes out as a double, which holds whole numbers exactly up to 2 to the power
    // 53. Destroy takes its object as an argument instead of being a method on it.
    classes.Class<Object>("Object")
        .Property(
            "name", [](const Object& o) { return o.Name(); }, [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Method("GetInstanceID", [](const Object& o) { return static_cast<double>(o.InstanceId()); })
        .Method("IsAlive", [](const Object& o) { return o.IsAlive(); })
        .Function("Destroy", [](const std::shared_ptr<Object>& o) { Object::Destroy(o); });

    // The lookup runs on the owning scene object, so a component can reach its siblings by type
    // name, and itself too.
    classes.Class<Component>("Component")
        .Base<Object>()
        .Property("sceneObject", [](const Component& c) { return c.sceneObjectRef(); })
        .Property(
            "enabled", [](const Component& c) { return c.enabled(); }, [](Component& c, bool on) { c.SetEnabled(on); })
        .Method("IsActiveAndEnabled", [](const Component& c) { return c.IsActiveAndEnabled(); })
        .Method("GetComponent",
                [](const Component& c, const std::string& type) { return ComponentNamed(c.sceneObject(), type); });

    classes.Class<SceneObject>("SceneObject")
        .Base<Object>()
        .Function("Create", [](const std::string& name) { return SceneObject::Create(name); })
        .Function("Find", [](const std::string& path) { return Engine::Current().scenes().Find(path); })
        .Property("activeSelf", [](const SceneObject& o) { return o.activeSelf(); })
        .Property("activeInHierarchy", [](const SceneObject& o) { return o.activeInHierarchy(); })
        .Method("SetActive", [](SceneObject& o, bool on) { o.SetActive(on); })
        .Method("FindChild", [](const SceneObject& o, const std::string& path) { return o.FindChild(path); })
        .Method("Path", [](const SceneObject& o) { return o.Path(); })
        .Method("GetComponent", [](const SceneObject& o, const std::string& type) { return ComponentNamed(o, type); })
        .Method(
            "AddComponent",
            [](SceneObject& o, const std::string& type) {
                auto c = ComponentRegistry::Instance().Create(type);
                // An unknown name ends here, before the attach step could be given a null
                // component; the message quotes the name so a misspelling shows in the script
                // error.
                if (!c)
                    throw std::runtime_error("SceneObject.AddComponent: no component type is named \"" + type + "\"");
                // Attached before it is returned, so the script receives a component that has
                // already been handed to its object.
                o.AddComponentObject(c);
                return c;
            })
        .Method("DontDestroyOnLoad", [](SceneObject& o) { o.DontDestroyOnLoad(); });
}

}  // namespace engine::lua
