/*
 * Draws the recorded GUI elements into an ImGui draw list, in two steps that share a copy of the
 * elements. Collect takes the copy, sorts indexes into it by layer and asks the font atlas for the
 * characters of each text. The atlas has to be updated between the steps, since Paint takes its
 * fonts from it and draws no text before the first bake. Paint then walks the sorted indexes and
 * turns each element into rectangles, outlines and text within its clip rectangle.
 */
#include "platform/engine/render/GuiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/render/FontAtlas.h"

namespace engine::render {

namespace {

using gui::ElementKind;
using gui::GuiElement;

ImU32 Pack(ui::Color c) {
    // Clamping comes first so that a bright tint cannot overflow a byte: 1.2 gives 255, and 0.5
    // gives 127.5, which rounds to 128.
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

ui::Color Tint(ui::Color base, ui::Color a, ui::Color b) {
    return {base.r * a.r * b.r, base.g * a.g * b.g, base.b * a.b * b.b, base.a * a.a * b.a};
}

// The built-in skin: dark panels with light text.
constexpr ui::Color kPanel{0.16f, 0.16f, 0.18f, 0.92f};
constexpr ui::Color kButton{0.30f, 0.31f, 0.34f, 1};
constexpr ui::Color kButtonLit{0.45f, 0.47f, 0.52f, 1};
constexpr ui::Color kBorder{0.55f, 0.55f, 0.58f, 1};
constexpr ui::Color kField{0.08f, 0.08f, 0.09f, 1};
constexpr ui::Color kTitle{0.22f, 0.24f, 0.30f, 1};
constexpr ui::Color kText{0.92f, 0.92f, 0.92f, 1};
constexpr float kPadding = 4;

struct Painter {
    ImDrawList& list;
    const FontAtlas& atlas;

    void Fill(const gui::Rect& r, ui::Color c) const { list.AddRectFilled({r.x, r.y}, {r.xMax(), r.yMax()}, Pack(c)); }
    void Border(const gui::Rect& r, ui::Color c) const {
        // The corners are pulled in by half a pixel so that the outline stays within the
        // rectangle.
        list.AddRect({r.x + 0.5f, r.y + 0.5f}, {r.xMax() - 0.5f, r.yMax() - 0.5f}, Pack(c));
    }
    // Text inside `r`: wrapped at its width when `wrap`, centred when `centre`.
    void Text(const GuiElement& e, const gui::Rect& r, bool centre, bool wrap) const {
        // A font size of zero or less means the default of 14.
        const float size = static_cast<float>(e.fontSize > 0 ? e.fontSize : 14);
        ImFont* font = atlas.font(size);
        if (e.text.empty() || !font) return;
        const char* begin = e.text.data();
        const char* end = begin + e.text.size();
        // A rectangle narrower than its padding would give a negative width, so 6 - 8 becomes 0,
        // which ImGui takes as no wrapping.
        const float width = std::max(0.0f, r.w - 2 * kPadding);
        ImVec2 pos{r.x + kPadding, r.y + kPadding};
        if (centre) {
            // The text is measured without wrapping. If it is wider than the rectangle it sticks
            // out equally on both sides: 140 in a width of 100 starts 20 to the left.
            ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, begin, end);
            pos = {r.x + (r.w - extent.x) / 2, r.y + (r.h - extent.y) / 2};
        }
        // Whole pixel positions keep the glyphs from being sampled between texels.
        list.AddText(font, size, {std::floor(pos.x), std::floor(pos.y)}, Pack(Tint(kText, e.color, e.contentColor)),
                     begin, end, wrap ? width : 0);
    }
    ui::Color Background(const GuiElement& e, ui::Color base) const { return Tint(base, e.color, e.backgroundColor); }
};

}  // namespace

void GuiPainter::Collect(const std::vector<GuiElement>& elements, FontAtlas& font) {
    elements_ = elements;
    // Only indexes are sorted; the elements stay in place because parent refers to a position in
    // elements_.
    order_.resize(elements_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Layers first (windows over the screen), drawing order within a layer.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](size_t a, size_t b) { return elements_[a].layer < elements_[b].layer; });
    for (const GuiElement& e : elements_) font.Want(e.text);
}

void GuiPainter::Paint(ImDrawList& list, FontAtlas& font) const {
    Painter p{list, font};
    for (size_t i : order_) {
        const GuiElement& e = elements_[i];
        // Skipping has to happen before the push, or the clip stack would be left with an entry
        // nobody pops.
        if (e.clip.Empty()) continue;
        list.PushClipRect({e.clip.x, e.clip.y}, {e.clip.xMax(), e.clip.yMax()}, true);
        const gui::Rect& r = e.rect;
        switch (e.kind) {
            case ElementKind::Window: {
                p.Fill(r, p.Background(e, kPanel));
                gui::Rect title{r.x, r.y, r.w, 20};
                p.Fill(title, p.Background(e, kTitle));
                p.Text(e, title, true, false);
                p.Border(r, kBorder);
                break;
            }
            case ElementKind::Box:
                p.Fill(r, p.Background(e, kPanel));
                p.Border(r, kBorder);
                p.Text(e, {r.x, r.y, r.w, std::min(r.h, 24.0f)}, true, false);
                break;
            case ElementKind::Button:
                p.Fill(r, p.Background(e, kButton));
                p.Border(r, kBorder);
                p.Text(e, r, true, false);
                break;
            case ElementKind::ToolbarButton: {
                bool selected = false;
                // A negative parent means there is none, and the upper bound keeps a stray index
                // from reading past the elements.
                if (e.parent >= 0 && static_cast<size_t>(e.parent) < elements_.size()) {
                    const GuiElement& bar = elements_[static_cast<size_t>(e.parent)];
                    selected =
                        bar.kind == ElementKind::Toolbar && static_cast<int>(bar.value) == static_cast<int>(e.value);
                }
                p.Fill(r, p.Background(e, selected ? kButtonLit : kButton));
                p.Border(r, kBorder);
                p.Text(e, r, true, false);
                break;
            }
            case ElementKind::Toggle: {
                // The box is at most 14 high and centred: in a row of 20 it starts 3 below the
                // top, and its mark is 8 wide.
                float side = std::min(r.h, 14.0f);
                gui::Rect box{r.x, r.y + (r.h - side) / 2, side, side};
                p.Fill(box, p.Background(e, kField));
                p.Border(box, kBorder);
                if (e.value != 0) p.Fill({box.x + 3, box.y + 3, side - 6, side - 6}, kText);
                p.Text(e, {r.x + side, r.y, r.w - side, r.h}, false, false);
                break;
            }
            case ElementKind::TextArea:
                p.Fill(r, p.Background(e, kField));
                p.Border(r, kBorder);
                p.Text(e, r, false, true);
                break;
            case ElementKind::Label:
                p.Text(e, r, false, true);
                break;
            case ElementKind::Toolbar:
            case ElementKind::ScrollView:
                break;  // their parts are elements of their own
        }
        list.PopClipRect();
    }
}

}  // namespace engine::render
