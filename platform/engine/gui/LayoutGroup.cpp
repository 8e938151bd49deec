/*
 * Runs a cursor along the group's direction: Place starts each element where Remaining says, then
 * moves the cursor to its far edge.
 */
#include "platform/engine/gui/LayoutGroup.h"

#include <algorithm>

namespace engine::gui {

Rect LayoutGroup::Remaining() const {
    // No gap before the first element: with spacing 2 and heights of 20, elements start at 0, 22
    // and 44.
    float gap = count_ > 0 ? spacing_ : 0;
    if (horizontal_) {
        float x = area_.x + cursor_ + gap;
        return {x, area_.y, std::max(0.0f, area_.xMax() - x), area_.h};
    }
    float y = area_.y + cursor_ + gap;
    return {area_.x, y, area_.w, std::max(0.0f, area_.yMax() - y)};
}

Rect LayoutGroup::Place(const LayoutOptions& options, Vec2 natural) {
    Rect next = Remaining();
    Rect placed;
    if (horizontal_) {
        placed = {next.x, next.y, options.width.value_or(natural.x), options.height.value_or(natural.y)};
        cursor_ = placed.xMax() - area_.x;
        cross_ = std::max(cross_, placed.h);
    } else {
        placed = {next.x, next.y, options.width.value_or(area_.w), options.height.value_or(natural.y)};
        // Gaps are counted only before an element, so Used has no trailing space.
        cursor_ = placed.yMax() - area_.y;
        cross_ = std::max(cross_, placed.w);
    }
    ++count_;
    return placed;
}

Vec2 LayoutGroup::Used() const { return horizontal_ ? Vec2{cursor_, cross_} : Vec2{cross_, cursor_}; }

}  // namespace engine::gui
