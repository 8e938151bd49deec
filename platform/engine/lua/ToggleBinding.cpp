/*
 * Describes the toggle to scripts on top of Selectable, with its state and change event.
 */
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/UiEventBinding.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindToggle(ClassRegistry& classes) {
    using ui::Toggle;
    // Each read of onValueChanged makes a new view that shares ownership of the toggle, keeping it
    // alive while a script holds the event.
    classes.Class<Toggle>("Toggle")
        .Base<ui::Selectable>()
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Property("onValueChanged", [](Toggle& t) { return EventView<ui::ToggleEvent>(t, t.onValueChanged); });
}

}  // namespace engine::lua
