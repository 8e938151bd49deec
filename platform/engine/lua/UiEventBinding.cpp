#include "platform/engine/lua/UiEventBinding.h"

#include <string>

#include "platform/engine/lua/EngineBindings.h"

namespace engine::lua {

// Registers the plain event for scripts, whose listeners take no arguments.
void BindUiEvent(ClassRegistry& classes) { BindUiEventKind<ui::UiEvent>(classes, "UiEvent"); }

}  // namespace engine::lua
