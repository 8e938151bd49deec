#pragma once
// Where the GUI's elements go. The GUI does layout, hit-testing and input delivery itself;
// a backend only shows the elements of each pass (or records them), measures text, and
// hands over the pointer and text input that arrived since the last pass.
#include <string_view>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/engine/gui/GuiElement.h"

namespace engine::gui {

class GuiBackend {
public:
    virtual ~GuiBackend() = default;

    virtual void BeginPass(float screenWidth, float screenHeight) = 0;
    // Input that arrived since the previous call, oldest first.
    virtual std::vector<GuiInputEvent> TakeInput() = 0;
    // Called in drawing order; later elements are on top of earlier ones.
    virtual void Draw(const GuiElement& element) = 0;
    virtual void EndPass() = 0;
    // Width and height of `text` (lines split at '\n') at that font size, in pixels.
    virtual Vec2 MeasureText(std::string_view text, int fontSize) const = 0;
};

}  // namespace engine::gui
