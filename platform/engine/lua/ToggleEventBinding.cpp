#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/UiEventBinding.h"

namespace engine::lua {

// Registers the toggle's change event for scripts, with listeners that take one boolean.
void BindToggleEvent(ClassRegistry& classes) { BindUiEventKind<ui::ToggleEvent, bool>(classes, "ToggleEvent"); }

}  // namespace engine::lua
