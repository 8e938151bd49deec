/*
 * Turns the UI graphics into draw-list primitives in two passes over a shared item list. Collect
 * rebuilds each graphic and stores its clip, combined alpha and grey flag, skipping what would be
 * invisible; Paint then reads the current rectangles and emits a mesh or text, followed by slider
 * and toggle parts. Collect has to run first, both to fill the list and to tell the font atlas
 * which characters are wanted. Layout is in y-up UI coordinates, and Frame flips it to the draw
 * list's y-down ones.
 */
#include "platform/engine/render/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/render/FontAtlas.h"
#include "platform/engine/render/Greyscale.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

namespace engine::render {

namespace {

// Alpha is multiplied in before clamping and rounding: an opaque colour at alpha 0.5 gives 127.5,
// which rounds to 128.
ImU32 Pack(ui::Color c, float alpha, bool grey) {
    if (grey) c = Greyscale(c);
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha));
}

// Rectangles that don't meet give a zero size, never a negative one: x spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0. Collect relies on this to drop graphics that are scrolled out
// of view.
ui::Rect Intersect(const ui::Rect& a, const ui::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The screen clip of a graphic: the viewports of the scroll views it is inside.
ui::Rect ClipOf(const SceneObject& object, ui::Rect screen) {
    ui::Rect clip = screen;
    // The walk starts at the parent, so a scroll view doesn't clip graphics on its own object.
    // Nested scroll views narrow the clip in turn, and one without a viewport set clips to its own
    // rectangle.
    for (const SceneObject* o = object.parent(); o; o = o->parent()) {
        auto scroll = o->GetComponent<ui::ScrollRect>();
        if (!scroll || !scroll->IsActiveAndEnabled()) continue;
        ui::RectTransform* view =
            scroll->viewport ? scroll->viewport.get() : o->GetComponent<ui::RectTransform>().get();
        if (view) clip = Intersect(clip, view->ScreenRect());
    }
    return clip;
}

// Point is the one place where y is flipped: at height 600, a UI y of 100 becomes 500.
struct Frame {
    ImDrawList& list;
    float height;
    ImVec2 Point(float x, float y) const { return {x, height - y}; }
};

// The draw list wants the upper-left corner first, which in y-up terms is x with yMax.
void Quad(const Frame& f, const ui::Rect& r, ImU32 colour) {
    f.list.AddRectFilled(f.Point(r.x, r.yMax()), f.Point(r.xMax(), r.y), colour);
}

void Mesh(const Frame& f, const ui::Graphic& g, Vec2 pivot, SDL_Texture* texture, float alpha, bool grey) {
    const auto& vertices = g.mesh().vertices();
    const auto& indices = g.mesh().indices();
    // Draw lists index with 16 bits; a mesh larger than that is drawn as far as it fits.
    if (vertices.empty() || indices.empty() || vertices.size() > 0xFFFF) return;
    f.list.PushTextureID(texture ? static_cast<ImTextureID>(texture) : ImGui::GetIO().Fonts->TexID);
    // The reserve must match the writes below exactly, one per vertex and one per index.
    f.list.PrimReserve(static_cast<int>(indices.size()), static_cast<int>(vertices.size()));
    // Taken after the reserve, which may start a new vertex range and reset the counter, and
    // before the vertex writes, which advance it. With a base of 40, mesh index 2 is written as
    // 42.
    const auto base = static_cast<ImDrawIdx>(f.list._VtxCurrentIdx);
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (const ui::UIVertex& v : vertices) {
        // Texture v runs upwards in the mesh and downwards in the draw list, hence 1 - v. Without
        // a texture, every vertex samples the atlas's white pixel, so the vertex colours show
        // unchanged.
        ImVec2 uv = texture ? ImVec2(v.uv.x, 1 - v.uv.y) : white;
        f.list.PrimWriteVtx(f.Point(pivot.x + v.position.x, pivot.y + v.position.y), uv, Pack(v.color, alpha, grey));
    }
    for (int i : indices) f.list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    f.list.PopTextureID();
}

void TextBlock(const Frame& f, const ui::Text& t, const ui::Rect& r, const FontAtlas& atlas, float alpha, bool grey) {
    const float size = static_cast<float>(t.fontSize() > 0 ? t.fontSize() : 14);
    ImFont* font = atlas.font(size);
    if (t.text().empty() || !font) return;
    const char* begin = t.text().data();
    const char* end = begin + t.text().size();
    // Zero means no wrapping to ImGui, so a rectangle without width leaves the text on its own
    // lines.
    const float wrap = r.width > 0 ? r.width : 0;
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
    // The alignment value counts row by row through a 3x3 grid: 5 gives column 2 and row 1, right
    // and middle. The spare space is then shifted by 0, half or all: with width 200 and text 80
    // wide, column 2 moves x by 60 * 2 = 120.
    const int a = static_cast<int>(t.alignment());
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float x = r.x + (r.width - extent.x) * 0.5f * static_cast<float>(column);
    float top = r.yMax() - (r.height - extent.y) * 0.5f * static_cast<float>(row);
    // Rounding down to whole pixels keeps the glyphs from being blurred by a fractional position.
    f.list.AddText(font, size, f.Point(std::floor(x), std::floor(top)), Pack(t.color(), alpha, grey), begin, end, wrap);
}

// The rectangle is passed by value, so narrowing it here doesn't affect the caller: a width of 200
// at a normalized value of 0.25 fills 50.
void SliderFill(const Frame& f, const ui::Slider& s, ui::Rect r, float alpha, bool grey) {
    r.width *= s.normalizedValue();
    if (r.width > 0) Quad(f, r, Pack(UiPainter::kSliderFill, alpha, grey));
}

void ToggleBox(const Frame& f, const ui::Toggle& t, const ui::Rect& r, float alpha, bool grey) {
    // A height of 30 gives a 20-pixel box raised by 5 to sit in the middle; its check mark is 10
    // wide, inset by 5.
    float side = std::min(r.height, 20.0f);
    ui::Rect box{r.x + 2, r.y + (r.height - side) / 2, side, side};
    Quad(f, box, Pack(UiPainter::kToggleBox, alpha, grey));
    if (t.isOn())
        Quad(f, {box.x + side / 4, box.y + side / 4, side / 2, side / 2}, Pack(UiPainter::kToggleCheck, alpha, grey));
}

}  // namespace

void UiPainter::Collect(FontAtlas& font) {
    items_.clear();
    for (auto& canvas : ui::Canvas::RootCanvases()) {
        for (auto& g : canvas->Graphics()) {
            auto* rt = g->rectTransform();
            if (!rt) continue;
            g->Rebuild();  // changed after the canvas's rebuild this frame (in OnGUI, say)
            // The huge starting rectangle, from -1e9 to 1e9 on both axes, stands for "no clip"
            // when there is no scroll view above.
            ui::Rect clip = ClipOf(g->sceneObject(), {-1e9f, -1e9f, 2e9f, 2e9f});
            if (clip.width <= 0 || clip.height <= 0) continue;
            float alpha = ui::CanvasGroup::CombinedAlpha(g->sceneObject());
            if (alpha <= 0) continue;
            bool grey = IsGreyShader(g->materialForRendering()->shaderName());
            if (auto* text = dynamic_cast<ui::Text*>(g.get())) font.Want(text->text());
            // The item shares ownership, so the graphic's memory stays valid until the next
            // Collect even if it is destroyed before Paint; Paint checks IsAlive for that case.
            items_.push_back({g, clip, alpha, grey});
        }
    }
}

void UiPainter::Paint(ImDrawList& list, FontAtlas& font, TextureCache& textures, float screenHeight) const {
    Frame f{list, screenHeight};
    for (const Item& item : items_) {
        const ui::Graphic& g = *item.graphic;
        if (!g.IsAlive()) continue;
        auto* rt = g.rectTransform();
        if (!rt) continue;
        // The clip is intersected with the one already on the list. Each push needs its pop at the
        // end of the loop, so the early skips have to stay above this line.
        list.PushClipRect(f.Point(item.clip.x, item.clip.yMax()), f.Point(item.clip.xMax(), item.clip.y), true);
        const ui::Rect screen = rt->ScreenRect();
        if (auto* text = dynamic_cast<const ui::Text*>(&g)) {
            TextBlock(f, *text, screen, font, item.alpha, item.grey);
        } else {
            std::shared_ptr<Texture2D> texture;
            if (auto* image = dynamic_cast<const ui::Image*>(&g))
                texture = textures.Find(image->sprite());
            else if (auto* raw = dynamic_cast<const ui::RawImage*>(&g))
                texture = raw->texture() ? raw->texture() : textures.Find(raw->textureName());
            // When no texture was found, Get returns null for it and Mesh draws in plain vertex
            // colours.
            Mesh(f, g, rt->ScreenPivot(), textures.Get(texture, item.grey), item.alpha, item.grey);
        }
        // These parts come after the graphic so that they lie on top, and inside the same clip.
        const SceneObject& o = g.sceneObject();
        if (auto s = o.GetComponent<ui::Slider>(); s && s->IsActiveAndEnabled())
            SliderFill(f, *s, screen, item.alpha, item.grey);
        if (auto t = o.GetComponent<ui::Toggle>(); t && t->IsActiveAndEnabled())
            ToggleBox(f, *t, screen, item.alpha, item.grey);
        list.PopClipRect();
    }
}

}  // namespace engine::render
