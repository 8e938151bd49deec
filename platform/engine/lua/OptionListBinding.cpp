/*
 * Publishes a list of ui::DropdownOption as OptionList, with the members that BindListKind gives
 * it.
 */
#include <memory>
#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/ListBinding.h"
#include "platform/engine/ui/DropdownOption.h"

namespace engine::lua {

void BindOptionList(ClassRegistry& classes) { BindListKind<ui::DropdownOption>(classes, "OptionList"); }

}  // namespace engine::lua
