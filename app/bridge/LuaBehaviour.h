#pragma once
// Binds script functions to the click and toggle events of interface controls, and
// releases them. A released function's listener stays on its button and does nothing.
#include <map>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/lua/LuaFunction.h"

namespace Pevrin {

class LuaBehaviour : public engine::Component {
public:
    // Control -> the script function bound to its click (empty once RemoveAllListeners ran).
    std::map<std::shared_ptr<engine::SceneObject>, engine::lua::LuaFunction> buttons;

    void AddClick(const std::shared_ptr<engine::SceneObject>& go, const engine::lua::LuaFunction& luafunc);
    void AddValueChanged(const std::shared_ptr<engine::SceneObject>& go, const engine::lua::LuaFunction& luafunc);
    void RemoveAllListeners(const std::shared_ptr<engine::SceneObject>& go);
    void RemoveClick(const std::shared_ptr<engine::SceneObject>& go);
    void ClearClick();

    void OnDestroy() override;
};

}  // namespace Pevrin
