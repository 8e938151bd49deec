#pragma once
// What one GUI call put on screen, as the GUI hands it to its backend, and the input a
// backend feeds back. Rectangles are in screen coordinates, already moved by the windows
// and scroll views around the element.
#include <cstdint>
#include <string>

#include "platform/engine/Transform.h"
#include "platform/engine/gui/Rect.h"
#include "platform/engine/ui/Color.h"

namespace engine::gui {

enum class ElementKind { Box, Label, Button, Toggle, Toolbar, ToolbarButton, TextArea, ScrollView, Window };

const char* ElementKindName(ElementKind kind);

struct GuiElement {
    ElementKind kind = ElementKind::Box;
    Rect rect;         // where it is on screen
    Rect clip;         // only the part inside this is visible and can be hit
    std::string text;  // caption, label text, text area content, window title
    // Toggle: 1 on, 0 off (after this pass's input). Toolbar: the selected index.
    // ToolbarButton: its index in the bar.
    float value = 0;
    Vec2 scroll;                                     // scroll views: the scroll position used for this pass
    Rect viewRect;                                   // scroll views: the scrolled content area, in content coordinates
    ui::Color color, contentColor, backgroundColor;  // the GUI colours when it was drawn
    int fontSize = 0;
    int windowId = -1;  // the window it is in (a window: its own id); -1 for none
    int depth = 0;      // how many windows, scroll views and tool bars it sits in
    int parent = -1;    // index (in the pass) of the innermost of those; -1 for none
    // 0 for the screen; each window gets the next layer. Higher layers are drawn and hit
    // above lower ones whatever the order; within a layer, later elements are on top.
    int layer = 0;
    uint64_t controlId = 0;  // identity of an input-taking element within the pass; 0 for none
};

// Input for the GUI, in screen coordinates. Delivered in the pass after it arrives, to the
// element that was under the point in the pass before (what the user saw).
struct GuiInputEvent {
    enum class Type { Click, Scroll, Text };
    Type type = Type::Click;
    Vec2 point;
    Vec2 delta;        // Scroll: pixels, positive moves the view right/down over its content
    std::string text;  // Text: the new content of the text area
};

}  // namespace engine::gui
