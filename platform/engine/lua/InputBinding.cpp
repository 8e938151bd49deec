/*
 * Gives scripts polled keyboard and mouse state as functions and static properties of one Input
 * class. Nothing here stores state: each call or read asks the current engine's input object.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindInput(ClassRegistry& classes) {
    // The engine is looked up at each use, not at registration, so a captured reference cannot
    // outlive its engine. The lambda captures nothing, which makes copying it into the others
    // cheap.
    auto in = []() -> Input& { return Engine::Current().input(); };
    classes.Class<Input>("Input")
        .Function("GetKey", [in](KeyCode k) { return in().GetKey(k); })
        .Function("GetKeyDown", [in](KeyCode k) { return in().GetKeyDown(k); })
        .Function("GetKeyUp", [in](KeyCode k) { return in().GetKeyUp(k); })
        .Function("GetMouseButton", [in](int b) { return in().GetMouseButton(b); })
        .Function("GetMouseButtonDown", [in](int b) { return in().GetMouseButtonDown(b); })
        .Function("GetMouseButtonUp", [in](int b) { return in().GetMouseButtonUp(b); })
        .StaticProperty("anyKey", [in] { return in().anyKey(); })
        .StaticProperty("anyKeyDown", [in] { return in().anyKeyDown(); })
        .StaticProperty("mousePosition", [in] { return in().mousePosition(); })
        .StaticProperty("inputString", [in] { return in().inputString(); });
}

}  // namespace engine::lua
