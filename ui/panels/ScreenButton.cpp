/*
 * Connects a button's click to a named operation on another object's panel. Awake only adds the
 * listener; Run finds the target's component and operation anew at each click, so panels may
 * register their operations after this button wakes.
 */
#include "ui/panels/ScreenButton.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "ui/panels/ScreenPanel.h"

void ScreenButton::Awake() {
    auto button = GetComponent<engine::ui::Button>();
    if (!button) {
        engine::Engine::Current().log().Error(ToString() + ": no Button on this object to bind \"" + operation +
                                              "\" to");
        return;
    }
    // A weak reference keeps the button's listener from owning this component; a click after its
    // end does nothing.
    std::weak_ptr<engine::Object> weak = shared_from_this();
    button->onClick.AddListener([weak] {
        if (auto self = std::static_pointer_cast<ScreenButton>(weak.lock()); self && self->IsAlive()) self->Run();
    });
}

bool ScreenButton::Run() {
    auto& log = engine::Engine::Current().log();
    if (!engine::Alive(target)) {
        log.Error(ToString() + ": the target object of \"" + operation + "\" is missing");
        return false;
    }
    for (auto& c : target->components()) {
        auto panel = std::dynamic_pointer_cast<ScreenPanel>(c);
        // The type name must match exactly, and the first living match decides: if it lacks the
        // operation, later components are not tried.
        if (!panel || !panel->IsAlive() || panel->TypeName() != component) continue;
        if (panel->Invoke(operation)) return true;
        log.Error(ToString() + ": " + component + " has no operation \"" + operation + "\"");
        return false;
    }
    log.Error(ToString() + ": " + target->Path() + " has no " + component + " component");
    return false;
}

void ScreenButton::ReadFields(const engine::ComponentFields& f) {
    // The target is replaced even by null, while the two strings keep their present values when
    // the data omits them.
    target = f.Object("target");
    component = f.Get<std::string>("component", component);
    operation = f.Get<std::string>("operation", operation);
}
