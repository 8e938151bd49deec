/*
 * Describes the slider to scripts on top of Selectable, with its value, range and change event.
 * Properties are bound to the host's getters and setters, so a script's assignment runs the same
 * setter code as a host call.
 */
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/UiEventBinding.h"
#include "platform/engine/ui/Slider.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindSlider(ClassRegistry& classes) {
    using ui::Slider;
    // onValueChanged gives a new view on each read; the view shares ownership of the slider, so a
    // script that keeps the event keeps the slider alive.
    classes.Class<Slider>("Slider")
        .Base<ui::Selectable>()
        .Property("value", &Slider::value, &Slider::SetValue)
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Property("onValueChanged", [](Slider& s) { return EventView<ui::SliderEvent>(s, s.onValueChanged); });
}

}  // namespace engine::lua
