#pragma once
// The headless GUI backend: draws nothing, keeps the elements of the last completed pass,
// and lets a test (or a scripted run) press, scroll and type as a user would. Input is
// queued and reaches the GUI in its next pass, at the element under the point.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/gui/GuiBackend.h"

namespace engine::gui {

class RecordingBackend : public GuiBackend {
public:
    void BeginPass(float screenWidth, float screenHeight) override;
    std::vector<GuiInputEvent> TakeInput() override;
    void Draw(const GuiElement& element) override;
    void EndPass() override;
    // An estimate without a font: half the font size per narrow character, the full size per
    // wide (East Asian) character, 1.25 × font size per line.
    Vec2 MeasureText(std::string_view text, int fontSize) const override;

    // The elements of the last completed pass, in drawing order.
    const std::vector<GuiElement>& elements() const { return last_; }
    int64_t passCount() const { return passes_; }
    float screenWidth() const { return screenWidth_; }
    float screenHeight() const { return screenHeight_; }

    // The topmost (last drawn) element of the last pass with exactly this text, of `kind`
    // when given; null when there is none.
    const GuiElement* Find(std::string_view text, std::optional<ElementKind> kind = std::nullopt) const;
    std::vector<GuiElement> OfKind(ElementKind kind) const;

    // A click at a screen point.
    void PressAt(Vec2 point);
    // A click at the middle of the visible part of the topmost button, toggle or tool bar
    // tab with this text in the last pass. Throws std::runtime_error naming the text when
    // there is none or it is scrolled or clipped out of sight.
    void Press(std::string_view text);
    // Scrolls the scroll view under the point by `delta` pixels.
    void ScrollAt(Vec2 point, Vec2 delta);
    // Replaces the content of the text area under the point.
    void TypeAt(Vec2 point, std::string text);

private:
    std::vector<GuiElement> current_;
    std::vector<GuiElement> last_;
    std::vector<GuiInputEvent> queued_;
    int64_t passes_ = 0;
    float screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace engine::gui
