#pragma once
// Finding a component by the type name scripts use ("Text", "Pevrin.LuaBehaviour").
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace engine::lua {

// The first live component of `obj` whose type name is `type`, or null.
inline std::shared_ptr<Component> ComponentNamed(const SceneObject& obj, const std::string& type) {
    for (auto& c : obj.components())
        if (c->IsAlive() && c->TypeName() == type) return c;
    return nullptr;
}

}  // namespace engine::lua
