/*
 * Exposes text fields to scripts, on top of Selectable. Text is written through SetText, and a
 * script can supply a validator that filters characters.
 */
#include <functional>
#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/UiEventBinding.h"
#include "platform/engine/ui/InputField.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindInputField(ClassRegistry& classes) {
    using ui::InputField;
    // Reading onValidateInput tells only whether a validator is set; it does not return the
    // function. The two events have no setters: a read returns a view made from the field and its
    // event, so scripts work with the existing event and cannot replace it.
    classes.Class<InputField>("InputField")
        .Base<ui::Selectable>()
        .Property(
            "text", [](const InputField& f) { return f.text(); },
            [](InputField& f, std::string t) { f.SetText(std::move(t)); })
        .Field("characterLimit", &InputField::characterLimit)
        // fn(text, position, character) -> the character to insert, or 0 to drop it.
        .Property(
            "onValidateInput", [](const InputField& f) { return static_cast<bool>(f.onValidateInput); },
            [](InputField& f, InputField::Validator v) { f.onValidateInput = std::move(v); })
        .Method("Append", &InputField::Append)
        .Method("Submit", &InputField::Submit)
        .Property("onSubmit", [](InputField& f) { return EventView<ui::SubmitEvent>(f, f.onSubmit); })
        .Property("onValueChanged", [](InputField& f) { return EventView<ui::UiEventText>(f, f.onValueChanged); });
}

}  // namespace engine::lua
