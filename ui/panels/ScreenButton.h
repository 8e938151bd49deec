#pragma once
// Binds the button on the same object to a public operation of a screen component, as scene
// data: { "type": "ScreenButton", "fields": { "target": "Canvas/Main", "component":
// "MainAppScrips", "operation": "SetBeiBaoTrue" } }. Each click runs the operation. A target,
// component or operation the screen lacks is an error in the engine log naming it, at the
// click that cannot run.
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
}

class ScreenButton : public engine::Component {
public:
    std::shared_ptr<engine::SceneObject> target;
    std::string component;
    std::string operation;

    // Runs the operation now; false (logged) when it cannot.
    bool Run();

    void Awake() override;
    // target (object path), component (type name), operation
    void ReadFields(const engine::ComponentFields& fields) override;
};
