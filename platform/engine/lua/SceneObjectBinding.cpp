/*
 * Describes scene objects to scripts: creating and finding them, switching them on and off,
 * walking to children, and reaching their components and transform. The adapters hold no state;
 * Find asks the current engine's scene manager on each call, and component lookup is left to the
 * shared ComponentNamed helper.
 */
#include <stdexcept>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/lua/ComponentLookup.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/TransformHandle.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindSceneObject(ClassRegistry& classes) {
    // Reading transform builds a new handle each time. The handle keeps a shared reference to the
    // object, and two handles compare equal when they name the same object.
    classes.Class<SceneObject>("SceneObject")
        .Base<Object>()
        .Function("Create", [](const std::string& name) { return SceneObject::Create(name); })
        .Function("Find", [](const std::string& path) { return Engine::Current().scenes().Find(path); })
        .Property("activeSelf", [](const SceneObject& o) { return o.activeSelf(); })
        .Property("activeInHierarchy", [](const SceneObject& o) { return o.activeInHierarchy(); })
        .Property("transform", [](SceneObject& o) { return TransformHandle{o.Ref()}; })
        .Method("SetActive", [](SceneObject& o, bool on) { o.SetActive(on); })
        .Method("FindChild", [](const SceneObject& o, const std::string& path) { return o.FindChild(path); })
        .Method("Path", [](const SceneObject& o) { return o.Path(); })
        .Method("GetComponent", [](const SceneObject& o, const std::string& type) { return ComponentNamed(o, type); })
        .Method(
            "AddComponent",
            [](SceneObject& o, const std::string& type) {
                auto c = ComponentRegistry::Instance().Create(type);
                // Checked before attaching, so a misspelled type name leaves the object unchanged
                // and raises an error that quotes it.
                if (!c)
                    throw std::runtime_error("SceneObject.AddComponent: no component type is named \"" + type + "\"");
                o.AddComponentObject(c);
                return c;
            })
        .Method("DontDestroyOnLoad", [](SceneObject& o) { o.DontDestroyOnLoad(); });
}

}  // namespace engine::lua
