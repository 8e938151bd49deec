#pragma once
// The base of UI elements the user operates (buttons, toggles, sliders). It reacts to
// input only while active, enabled, interactable and not inside a non-interactable group.
#include "platform/engine/Component.h"

namespace engine::ui {

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Interactable, and every canvas group above it allows interaction.
    bool IsInteractable() const;

    // A press by the user (pointer click or a test acting as one). Returns whether the
    // element reacted; the base reacts to nothing.
    virtual bool Press() { return false; }

    // interactable
    void ReadFields(const ComponentFields& fields) override;

protected:
    // Active and enabled and IsInteractable(): input reaches it.
    bool AcceptsInput() const;

private:
    bool interactable_ = true;
};

}  // namespace engine::ui
