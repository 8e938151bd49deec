/*
 * Registers the UI event type that carries a float under the name "UiEventReal".
 */
#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/UiEventBinding.h"

namespace engine::lua {

void BindUiEventReal(ClassRegistry& classes) { BindUiEventKind<ui::UiEventReal, float>(classes, "UiEventReal"); }

}  // namespace engine::lua
