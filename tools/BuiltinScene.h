#pragma once
// The first scene `corvane run` uses when no package brings one: a single object whose
// LifeCycleLogger writes each life-cycle step to the engine log.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneDescription.h"

namespace corvane::tools {

// Logs its first Awake/OnEnable/Start/FixedUpdate/Update/LateUpdate/OnGUI, a line once per
// second of game time with the frame count, and the application events.
class LifeCycleLogger : public engine::Component {
public:
    void ReadFields(const engine::ComponentFields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void Say(const std::string& step);
    void Once(bool& seen, const char* step);
    std::string label_ = "LifeCycleLogger";
    bool fixedSeen_ = false, updateSeen_ = false, lateSeen_ = false, guiSeen_ = false;
    double nextReport_ = 1.0;
};

void RegisterBuiltinComponents();
engine::SceneDescription BuiltinFirstScene();

}  // namespace corvane::tools
