#pragma once
// Sizes the GUI lays elements out with. Changing a style affects the calls made after the
// change, in this pass and the following ones.
namespace engine::gui {

struct GuiStyle {
    int fontSize = 14;
    float padding = 4;  // between the text and the element's edge, each side
};

struct GuiSkin {
    GuiStyle box, label, button, toggle, toolbar, textArea, window;
    float layoutSpacing = 2;       // gap between consecutive layout elements
    float windowTitleHeight = 20;  // layout inside a window starts below its title bar
    float windowPadding = 6;       // layout inside a window keeps this far from its edges
};

}  // namespace engine::gui
