#pragma once
// Rectangle placement of a UI element inside its parent's rectangle (or the screen for an
// element without a RectTransform parent). UI coordinates: units are pixels, y grows upwards.
//
// The anchors (fractions of the parent rectangle) give a reference area; the size is that
// area's size plus sizeDelta; the pivot (fraction of the element's own rectangle) sits at the
// point interpolated between the anchors by the pivot, moved by anchoredPosition.
// A root canvas's RectTransform always covers the screen. Only these fields place UI
// elements; the scene object's Transform position is not used for them.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner

    bool operator==(const Rect&) const = default;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The element's rectangle relative to its own pivot.
    Rect rect() const;
    Vec2 size() const;
    // Sets sizeDelta so that the rectangle gets this size with the current anchors.
    void SetSize(Vec2 size);
    // Where the pivot is, relative to the parent's pivot (to the screen's bottom-left for a root).
    Vec2 PivotInParent() const;
    // The rectangle on the screen (bottom-left origin, y up).
    Rect ScreenRect() const;
    Vec2 ScreenPivot() const;

    // The RectTransform of the parent scene object, if it has one.
    RectTransform* parentRect() const;
    // The screen the root elements are laid out in: the current engine's GUI screen size.
    static Vec2 ScreenSize();

    void ReadFields(const ComponentFields& fields) override;

private:
    bool CoversScreen() const;
    Rect ParentRect() const;
};

}  // namespace engine::ui
