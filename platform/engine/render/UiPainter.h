#pragma once
// Draws the UI elements of the active scenes: the enabled root canvases, lowest sort order
// first, each graphic in hierarchy order over the ones before it. A graphic's mesh is drawn as
// built (the quad of an image, the filled part of a filled image, a custom mesh), textured by
// its sprite or raw texture; a text element's glyphs are laid out here from its fields (size,
// alignment, wrapping at its rectangle's width). Sliders draw their fill over their graphic
// up to the value; toggles a check box at their left edge. Graphics inside a scroll view are
// clipped to its viewport, canvas groups fade what is under them, and the grey UI material
// draws in greyscale.
//
// Two steps a frame: Collect() gathers what is to be drawn (and the characters of its texts
// for the font atlas), Paint() draws it into the GUI library's draw list.
#include <memory>
#include <vector>

#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/RectTransform.h"

struct ImDrawList;

namespace engine::ui {
class Graphic;
}

namespace engine::render {

class FontAtlas;
class TextureCache;

class UiPainter {
public:
    // Colours of the parts a selectable draws itself.
    static constexpr ui::Color kSliderFill{0.26f, 0.59f, 0.98f, 1};
    static constexpr ui::Color kToggleBox{0.95f, 0.95f, 0.95f, 1};
    static constexpr ui::Color kToggleCheck{0.15f, 0.15f, 0.15f, 1};

    void Collect(FontAtlas& font);
    void Paint(ImDrawList& list, FontAtlas& font, TextureCache& textures, float screenHeight) const;
    size_t itemCount() const { return items_.size(); }

private:
    struct Item {
        std::shared_ptr<ui::Graphic> graphic;
        ui::Rect clip;  // screen rectangle, UI coordinates
        float alpha;
        bool grey;
    };
    std::vector<Item> items_;
};

}  // namespace engine::render
