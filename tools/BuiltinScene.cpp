/*
 * Supplies a small built-in scene whose single object logs its life cycle calls to the engine log.
 * The scene names its component by the same string that RegisterBuiltinComponents registers, so
 * the two must stay equal.
 */
#include "tools/BuiltinScene.h"

#include <fmt/format.h>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace corvane::tools {

// The current label is the fallback, so a missing field leaves it unchanged.
void LifeCycleLogger::ReadFields(const engine::ComponentFields& f) { label_ = f.Get<std::string>("label", label_); }

void LifeCycleLogger::Say(const std::string& step) {
    auto& e = engine::Engine::Current();
    e.log().Message(
        fmt::format("{}: {} (frame {}, time {:.3f} s)", label_, step, e.time().frameCount(), e.time().time()));
}

// Logs a step that recurs only on its first call; each such step has its own flag.
void LifeCycleLogger::Once(bool& seen, const char* step) {
    if (seen) return;
    seen = true;
    Say(std::string("first ") + step);
}

void LifeCycleLogger::Awake() { Say("Awake"); }
void LifeCycleLogger::OnEnable() { Say("OnEnable"); }
void LifeCycleLogger::Start() { Say("Start"); }
void LifeCycleLogger::FixedUpdate() { Once(fixedSeen_, "FixedUpdate"); }
void LifeCycleLogger::LateUpdate() { Once(lateSeen_, "LateUpdate"); }
void LifeCycleLogger::OnGUI() { Once(guiSeen_, "OnGUI"); }
void LifeCycleLogger::OnDisable() { Say("OnDisable"); }
void LifeCycleLogger::OnDestroy() { Say("OnDestroy"); }
void LifeCycleLogger::OnApplicationQuit() { Say("OnApplicationQuit"); }
void LifeCycleLogger::OnApplicationPause(bool paused) { Say(fmt::format("OnApplicationPause({})", paused)); }
void LifeCycleLogger::OnApplicationFocus(bool focused) { Say(fmt::format("OnApplicationFocus({})", focused)); }

// Reports at most once per second of engine time. If the next report is due at 1.0 and a slow
// frame arrives at 3.2, one line is logged and the due time moves to 4.0, with no catching up. The
// 1e-9 tolerance is in both conditions, so a time a rounding error short of the mark counts as
// reached and is not reported again on the next frame.
void LifeCycleLogger::Update() {
    Once(updateSeen_, "Update");
    auto& t = engine::Engine::Current().time();
    if (t.time() + 1e-9 >= nextReport_) {
        Say("Update");
        while (nextReport_ <= t.time() + 1e-9) nextReport_ += 1.0;
    }
}

void RegisterBuiltinComponents() { engine::ComponentRegistry::Instance().Register<LifeCycleLogger>("LifeCycleLogger"); }

engine::SceneDescription BuiltinFirstScene() {
    return engine::SceneDescription::Parse(R"({
      "name": "Boot",
      "objects": [
        { "name": "Main",
          "components": [ { "type": "LifeCycleLogger", "fields": { "label": "Main" } } ] }
      ] })");
}

}  // namespace corvane::tools
