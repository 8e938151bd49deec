#pragma once
// The per-frame driver: a component that raises the scripts' frame events (FrameEvents,
// see docs/lua-api.md) from its FixedUpdate, Update and LateUpdate. It does nothing until
// attached to a started state, or after the state has closed.
#include <string>

#include "platform/engine/Component.h"
#include "platform/lua/LuaFunction.h"

namespace engine::lua {

class LuaState;

class LuaLooper : public Component {
public:
    // Throws std::runtime_error when the state has not been started (no FrameEvents).
    void Attach(LuaState& state);
    void Detach();
    bool attached() const { return update_.valid(); }

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override { Detach(); }
    std::string TypeName() const override { return "LuaLooper"; }

private:
    LuaFunction fixedUpdate_, update_, lateUpdate_;
};

}  // namespace engine::lua
