#pragma once
// A rectangle in GUI coordinates: origin at the top-left of the screen, y grows downwards.
#include <algorithm>

#include "platform/engine/Transform.h"

namespace engine::gui {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    bool operator==(const Rect&) const = default;
    float xMax() const { return x + w; }
    float yMax() const { return y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    // Edges at x and y belong to the rectangle, edges at xMax and yMax do not.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Rect Offset(Vec2 by) const { return {x + by.x, y + by.y, w, h}; }
    // The overlap of two rectangles; empty (w or h 0) when they do not meet.
    Rect Intersect(const Rect& o) const {
        float left = std::max(x, o.x), top = std::max(y, o.y);
        float right = std::min(xMax(), o.xMax()), bottom = std::min(yMax(), o.yMax());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    bool Empty() const { return w <= 0 || h <= 0; }
};

}  // namespace engine::gui
