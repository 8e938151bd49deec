#pragma once
// One group of automatically placed elements: a vertical group stacks them downwards, a
// horizontal one places them left to right. Placement is decided as each element comes, in
// one pass, so a group's own size is known only when it ends.
#include "platform/engine/Transform.h"
#include "platform/engine/gui/LayoutOptions.h"
#include "platform/engine/gui/Rect.h"

namespace engine::gui {

class LayoutGroup {
public:
    // `area`: where the group starts and how much room it has (its width, and its height for
    // elements that fill the rest of it).
    LayoutGroup(bool horizontal, Rect area, float spacing) : horizontal_(horizontal), area_(area), spacing_(spacing) {}

    bool horizontal() const { return horizontal_; }
    const Rect& area() const { return area_; }

    // Places the next element. `natural` is its size from its content.
    Rect Place(const LayoutOptions& options, Vec2 natural);
    // Where the next element would start, and the room it would have.
    Rect Remaining() const;
    // The size the placed elements take together.
    Vec2 Used() const;

private:
    bool horizontal_;
    Rect area_;
    float spacing_;
    float cursor_ = 0;  // along the group's direction, from its start
    float cross_ = 0;   // the largest extent across it
    int count_ = 0;
};

}  // namespace engine::gui
