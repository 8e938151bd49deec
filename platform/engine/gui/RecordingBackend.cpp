/*
 * Collects a pass's elements in current_ and publishes them as last_ in EndPass, so Find, OfKind
 * and Press see only completed passes. PressAt, ScrollAt and TypeAt queue events, which TakeInput
 * hands over once, in the order they were queued.
 */
#include "platform/engine/gui/RecordingBackend.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/gui/Utf8.h"

namespace engine::gui {

void RecordingBackend::BeginPass(float screenWidth, float screenHeight) {
    current_.clear();
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
}

std::vector<GuiInputEvent> RecordingBackend::TakeInput() {
    std::vector<GuiInputEvent> taken;
    taken.swap(queued_);
    return taken;
}

void RecordingBackend::Draw(const GuiElement& element) { current_.push_back(element); }

void RecordingBackend::EndPass() {
    // The previous pass's elements are destroyed here, so a pointer obtained from Find must not be
    // kept across this call.
    last_.swap(current_);
    current_.clear();
    ++passes_;
}

// At font size 14, "ab" measures 14 by 17.5. Empty text is still one line high, and a trailing
// newline adds a line.
Vec2 RecordingBackend::MeasureText(std::string_view text, int fontSize) const {
    float widest = 0, width = 0;
    int lines = 1;
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = DecodeUtf8(text, i);
        if (c == U'\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            continue;
        }
        width += IsWide(c) ? fontSize : fontSize * 0.5f;
    }
    // The last line has no newline to close it, so its width is compared here.
    widest = std::max(widest, width);
    return {widest, lines * fontSize * 1.25f};
}

const GuiElement* RecordingBackend::Find(std::string_view text, std::optional<ElementKind> kind) const {
    for (auto it = last_.rbegin(); it != last_.rend(); ++it)
        if (it->text == text && (!kind || it->kind == *kind)) return &*it;
    return nullptr;
}

std::vector<GuiElement> RecordingBackend::OfKind(ElementKind kind) const {
    std::vector<GuiElement> found;
    for (auto& e : last_)
        if (e.kind == kind) found.push_back(e);
    return found;
}

void RecordingBackend::PressAt(Vec2 point) { queued_.push_back({GuiInputEvent::Type::Click, point, {}, {}}); }

void RecordingBackend::Press(std::string_view text) {
    const GuiElement* target = nullptr;
    for (auto it = last_.rbegin(); it != last_.rend() && !target; ++it) {
        // Other kinds are passed over, so a label drawn later with the same text is not picked
        // instead of the button.
        bool pressable = it->kind == ElementKind::Button || it->kind == ElementKind::Toggle ||
                         it->kind == ElementKind::ToolbarButton;
        if (pressable && it->text == text) target = &*it;
    }
    if (!target)
        throw std::runtime_error("GUI press: no button, toggle or tab with the text \"" + std::string(text) +
                                 "\" in the last GUI pass");
    // The middle of the whole element may be hidden: a button at y 90, 20 high, clipped at 100,
    // has its middle at 100, just outside the clip, so the press goes to 95.
    Rect visible = target->rect.Intersect(target->clip);
    if (visible.Empty())
        throw std::runtime_error("GUI press: \"" + std::string(text) + "\" is scrolled or clipped out of sight");
    PressAt(visible.center());
}

void RecordingBackend::ScrollAt(Vec2 point, Vec2 delta) {
    queued_.push_back({GuiInputEvent::Type::Scroll, point, delta, {}});
}

void RecordingBackend::TypeAt(Vec2 point, std::string text) {
    queued_.push_back({GuiInputEvent::Type::Text, point, {}, std::move(text)});
}

}  // namespace engine::gui
