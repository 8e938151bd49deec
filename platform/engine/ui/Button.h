#pragma once
// A push button. onClick runs its listeners when the user presses the button; code may also
// raise onClick directly (onClick.Invoke()), which ignores interactability.
#include "platform/engine/Event.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
public:
    Event<> onClick;

    // Raises onClick when input reaches the button; returns whether it did.
    bool Press() override;
};

}  // namespace engine::ui
