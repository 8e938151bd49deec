#pragma once
// Draws the elements of the last GUI pass (as the GUI handed them to its backend) on top of the
// UI elements: windows and their title bars, boxes, buttons, tool bar tabs (the selected one
// lit), toggles, labels and text areas, each clipped to the windows and scroll views around it.
// Text takes the GUI's content colour and backgrounds its background colour, both tinted by its
// colour, as they were when the element was drawn; higher layers (windows) are above lower ones.
#include <vector>

#include "platform/engine/gui/GuiElement.h"

struct ImDrawList;

namespace engine::render {

class FontAtlas;

class GuiPainter {
public:
    void Collect(const std::vector<gui::GuiElement>& elements, FontAtlas& font);
    void Paint(ImDrawList& list, FontAtlas& font) const;

private:
    std::vector<gui::GuiElement> elements_;  // in the pass's order (parents by index)
    std::vector<size_t> order_;              // drawing order: by layer, then pass order
};

}  // namespace engine::render
