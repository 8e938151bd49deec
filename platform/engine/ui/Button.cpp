/*
 * Passes a press on to onClick's listeners while input is accepted.
 */
#include "platform/engine/ui/Button.h"

namespace engine::ui {

bool Button::Press() {
    if (!AcceptsInput()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine::ui
