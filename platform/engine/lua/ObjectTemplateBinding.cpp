/*
 * Lets scripts read a template's root name and instantiate it under a parent scene object.
 */
#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ObjectTemplate.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindObjectTemplate(ClassRegistry& classes) {
    classes.Class<ObjectTemplate>("ObjectTemplate")
        .Base<Object>()
        .Property("rootName", &ObjectTemplate::rootName)
        .Method("Instantiate", [](const ObjectTemplate& t, const std::shared_ptr<SceneObject>& parent) {
            // The parent is only lent as a raw pointer; an empty one is passed on as null.
            return t.Instantiate(parent.get());
        });
}

}  // namespace engine::lua
