/*
 * Binds the members that component classes share, so a class naming Component as its base need not
 * bind them again. The transform property builds a TransformHandle around the owning scene object
 * on each read. GetComponent searches that object's live components by type name and gives null
 * when none matches. IsActiveAndEnabled is reachable both as a property and as a method.
 */
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/lua/ComponentLookup.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/TransformHandle.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindComponent(ClassRegistry& classes) {
    classes.Class<Component>("Component")
        .Base<Object>()
        .Property("sceneObject", [](const Component& c) { return c.sceneObjectRef(); })
        .Property("transform", [](const Component& c) { return TransformHandle{c.sceneObjectRef()}; })
        .Property(
            "enabled", [](const Component& c) { return c.enabled(); }, [](Component& c, bool on) { c.SetEnabled(on); })
        .Property("isActiveAndEnabled", [](const Component& c) { return c.IsActiveAndEnabled(); })
        .Method("IsActiveAndEnabled", [](const Component& c) { return c.IsActiveAndEnabled(); })
        .Method("GetComponent",
                [](const Component& c, const std::string& type) { return ComponentNamed(c.sceneObject(), type); });
}

}  // namespace engine::lua
