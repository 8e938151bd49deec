/*
 * Gives scripts a list of scene objects by applying the shared list binding to shared pointers as
 * elements.
 */
#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/ListBinding.h"

namespace engine::lua {

void BindSceneObjectList(ClassRegistry& classes) {
    BindListKind<std::shared_ptr<SceneObject>>(classes, "SceneObjectList");
}

}  // namespace engine::lua
