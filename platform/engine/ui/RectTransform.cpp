/*
 * Works out rectangles on demand from the anchor fields and caches nothing, so a changed field
 * shows in the next call. Sizes and pivots are found by recursion through the parent
 * RectTransforms, and ScreenRect() joins the two. The chain ends at an object whose direct parent
 * has no RectTransform; that one is laid out against the screen.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/FieldReaders.h"

namespace engine::ui {

Vec2 RectTransform::ScreenSize() {
    if (auto* engine = Engine::TryCurrent()) return {engine->gui().screenWidth(), engine->gui().screenHeight()};
    return {gui::Gui::kDefaultScreenWidth, gui::Gui::kDefaultScreenHeight};
}

RectTransform* RectTransform::parentRect() const {
    SceneObject* parent = sceneObject().parent();
    return parent ? parent->GetComponent<RectTransform>().get() : nullptr;
}

// A canvas below another RectTransform fails this test and is placed by its anchors like any other
// element.
bool RectTransform::CoversScreen() const { return !parentRect() && sceneObject().GetComponent<Canvas>(); }

Rect RectTransform::ParentRect() const {
    // The parent's rectangle has its origin at the parent's pivot, so positions derived from it
    // are relative to that pivot.
    if (auto* parent = parentRect()) return parent->rect();
    Vec2 screen = ScreenSize();
    return {0, 0, screen.x, screen.y};
}

Vec2 RectTransform::size() const {
    if (CoversScreen()) return ScreenSize();
    Rect p = ParentRect();
    // With a parent 400 wide, anchors 0 and 1 and sizeDelta -20 give 380; equal anchors leave
    // sizeDelta alone as the size.
    return {p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x, p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vec2 wanted) {
    Rect p = ParentRect();
    sizeDelta = {wanted.x - p.width * (anchorMax.x - anchorMin.x), wanted.y - p.height * (anchorMax.y - anchorMin.y)};
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::PivotInParent() const {
    Rect p = ParentRect();
    // Ignores the anchors so that ScreenRect() starts at 0: on a width of 800, pivot 0.5 gives
    // 400, and rect() takes 400 off again.
    if (CoversScreen()) return {p.width * pivot.x, p.height * pivot.y};
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float minX = p.x + p.width * anchorMin.x, maxX = p.x + p.width * anchorMax.x;
    float minY = p.y + p.height * anchorMin.y, maxY = p.y + p.height * anchorMax.y;
    // For a parent 400 wide with pivot 0.5, anchors 0 and 1 lie at -200 and 200; a pivot of 0.25
    // lands at -100 before the offset.
    return {lerp(minX, maxX, pivot.x) + anchoredPosition.x, lerp(minY, maxY, pivot.y) + anchoredPosition.y};
}

Vec2 RectTransform::ScreenPivot() const {
    Vec2 base = parentRect() ? parentRect()->ScreenPivot() : Vec2{};
    Vec2 local = PivotInParent();
    return {base.x + local.x, base.y + local.y};
}

Rect RectTransform::ScreenRect() const {
    Rect r = rect();
    Vec2 p = ScreenPivot();
    return {p.x + r.x, p.y + r.y, r.width, r.height};
}

void RectTransform::ReadFields(const ComponentFields& f) {
    anchorMin = ReadVec2(f, "anchorMin", anchorMin, "RectTransform");
    anchorMax = ReadVec2(f, "anchorMax", anchorMax, "RectTransform");
    pivot = ReadVec2(f, "pivot", pivot, "RectTransform");
    anchoredPosition = ReadVec2(f, "anchoredPosition", anchoredPosition, "RectTransform");
    sizeDelta = ReadVec2(f, "sizeDelta", sizeDelta, "RectTransform");
}

}  // namespace engine::ui
