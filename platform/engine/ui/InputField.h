#pragma once
// A one-line text entry. Typed text goes through Append: each character is offered to
// onValidateInput (text so far, insert position, character code) which returns the character
// to insert, or 0 to drop it; characterLimit (0: none) caps the length in characters.
// Submit() raises onSubmit with the text.
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

class InputField : public Selectable {
public:
    using Validator = std::function<int(const std::string& text, int position, int character)>;

    Event<std::string> onValueChanged;
    Event<std::string> onSubmit;
    Validator onValidateInput;
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // Types `typed` (UTF-8) at the end, character by character.
    void Append(const std::string& typed);
    void Submit();

private:
    std::string text_;
};

}  // namespace engine::ui
