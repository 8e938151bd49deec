#pragma once
// Pointer rays into the UI elements: which graphic is under a screen point, and a click
// there. Points are UI screen coordinates (pixels from the bottom-left, y up).
#include <memory>

#include "platform/engine/Transform.h"

namespace engine::ui {

class Graphic;

// The topmost graphic under the point: over the enabled root canvases in sort order, the
// last in hierarchy order among the active and enabled ray targets whose rectangle holds the
// point and that no canvas group keeps from catching rays. Null when there is none.
std::shared_ptr<Graphic> RaycastAt(Vec2 screenPoint);

// A click at the point: the nearest selectable at or above the hit graphic gets Press().
// Returns whether it reacted (a non-interactable one, or one in a non-interactable group,
// does not).
bool ClickAt(Vec2 screenPoint);

}  // namespace engine::ui
