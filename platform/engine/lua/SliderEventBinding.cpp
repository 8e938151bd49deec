#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/UiEventBinding.h"

namespace engine::lua {

// Registers the slider's change event for scripts, with listeners that take one float.
void BindSliderEvent(ClassRegistry& classes) { BindUiEventKind<ui::SliderEvent, float>(classes, "SliderEvent"); }

}  // namespace engine::lua
