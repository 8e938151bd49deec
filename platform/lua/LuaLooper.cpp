/*
 * Looks up three script functions once and calls them from the matching frame callbacks, so no
 * path lookup runs per frame.
 */
#include "platform/lua/LuaLooper.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/lua/LuaState.h"

namespace engine::lua {

void LuaLooper::Attach(LuaState& state) {
    // Checked before any field is assigned, so a failed Attach leaves an earlier attachment in
    // place.
    if (!state.started() || state.GetGlobal("FrameEvents._RaiseUpdate").type() != LuaValue::Type::Function)
        throw std::runtime_error("LuaLooper: the Lua state has not been started (FrameEvents is missing)");
    fixedUpdate_ = state.GetFunction("FrameEvents._RaiseFixedUpdate");
    update_ = state.GetFunction("FrameEvents._RaiseUpdate");
    lateUpdate_ = state.GetFunction("FrameEvents._RaiseLateUpdate");
}

void LuaLooper::Detach() {
    fixedUpdate_.Release();
    update_.Release();
    lateUpdate_.Release();
    // Release has already freed the registry slots, also for copies held elsewhere; this makes the
    // three handles empty, so valid() stays false.
    fixedUpdate_ = update_ = lateUpdate_ = {};
}

// A closed state just stops the events (no log line per frame).
void LuaLooper::FixedUpdate() {
    if (fixedUpdate_.valid()) fixedUpdate_.Invoke(Engine::Current().time().fixedDeltaTime());
}

void LuaLooper::Update() {
    if (!update_.valid()) return;
    const Time& t = Engine::Current().time();
    update_.Invoke(t.deltaTime(), t.unscaledDeltaTime());
}

void LuaLooper::LateUpdate() {
    if (lateUpdate_.valid()) lateUpdate_.Invoke();
}

}  // namespace engine::lua
