/*
 * Holds the entered text and reports its changes. Append builds the whole result first and hands
 * it to SetText, so onValueChanged fires at most once per call.
 */
#include "platform/engine/ui/InputField.h"

#include "platform/engine/gui/Utf8.h"

namespace engine::ui {

void InputField::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    onValueChanged.Invoke(text_);
}

void InputField::Append(const std::string& typed) {
    std::string text = text_;
    int length = 0;
    for (size_t i = 0; i < text.size();) {
        gui::DecodeUtf8(text, i);
        ++length;
    }
    for (size_t i = 0; i < typed.size();) {
        if (characterLimit > 0 && length >= characterLimit) break;
        int ch = static_cast<int>(gui::DecodeUtf8(typed, i));
        // The validator sees the characters already accepted in this call, and its position counts
        // characters, not bytes.
        if (onValidateInput) ch = onValidateInput(text, length, ch);
        // Tested after validation, so it also catches codes the validator returned.
        if (ch <= 0 || ch > 0x10FFFF) continue;
        gui::AppendUtf8(text, static_cast<char32_t>(ch));
        ++length;
    }
    SetText(std::move(text));
}

void InputField::Submit() { onSubmit.Invoke(text_); }

}  // namespace engine::ui
