#pragma once
// Finds the graphics of its canvas under a screen point: those that catch rays
// (raycastTarget), are active, and sit in groups that let rays through. The topmost (drawn
// last) comes first.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine::ui {

class Graphic;

class Raycaster : public Component {
public:
    std::vector<std::shared_ptr<Graphic>> Raycast(Vec2 screenPoint) const;
};

}  // namespace engine::ui
