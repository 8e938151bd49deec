/*
 * Registers the UI event type that carries a std::string under the name "UiEventText".
 */
#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/UiEventBinding.h"

namespace engine::lua {

void BindUiEventText(ClassRegistry& classes) { BindUiEventKind<ui::UiEventText, std::string>(classes, "UiEventText"); }

}  // namespace engine::lua
