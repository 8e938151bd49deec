#pragma once
// A text element. Its glyphs are laid out by the drawing backend from these fields; headless
// it has no glyph mesh, but it is a graphic all the same (colour, material, ray target).
#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/TextAnchor.h"

namespace engine::ui {

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    // The font asset's name; empty for the default font.
    const std::string& font() const { return font_; }
    void SetFont(std::string name);

    // text, fontSize, alignment (a name such as "MiddleCenter" or 0..8), font, plus the
    // graphic's fields.
    void ReadFields(const ComponentFields& fields) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::string font_;
};

}  // namespace engine::ui
