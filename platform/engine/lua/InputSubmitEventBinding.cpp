/*
 * Registers ui::SubmitEvent, with a string argument, as InputSubmitEvent through the shared event
 * template.
 */
#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/UiEventBinding.h"

namespace engine::lua {

void BindInputSubmitEvent(ClassRegistry& classes) {
    BindUiEventKind<ui::SubmitEvent, std::string>(classes, "InputSubmitEvent");
}

}  // namespace engine::lua
