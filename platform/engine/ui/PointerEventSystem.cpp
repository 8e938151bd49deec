/*
 * Turns raw pointer events into calls on the handler interfaces of UI components. Down starts a
 * press, Move may turn it into a drag, and Up ends it as either a drag or a click. data_ carries
 * the press and current positions between these steps, and one press is followed at a time.
 */
#include "platform/engine/ui/PointerEventSystem.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerInput.h"

namespace engine::ui {

namespace {

// The nearest active, enabled component implementing `Handler` at or above the graphic under
// the point.
template <class Handler>
std::shared_ptr<Component> HandlerAt(Vec2 point) {
    // Only the graphic found by the raycast is considered; its ancestors get a chance when it has
    // no handler itself, but graphics beneath it do not.
    auto hit = RaycastAt(point);
    if (!hit) return nullptr;
    for (SceneObject* o = &hit->sceneObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return c;
    return nullptr;
}

}  // namespace

void PointerEventSystem::Process(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& e : events) {
        switch (e.type) {
            case PointerEvent::Type::Down:
                Down(e);
                break;
            case PointerEvent::Type::Move:
                Move(e);
                break;
            case PointerEvent::Type::Up:
                Up(e);
                break;
            case PointerEvent::Type::Scroll:
                Scroll(e);
                break;
        }
    }
}

void PointerEventSystem::Down(const PointerEvent& e) {
    // While one button is held, presses of others are ignored, and Up likewise waits for the
    // button that began the press.
    if (pressed_) return;
    pressed_ = true;
    dragging_ = false;
    button_ = e.button;
    data_ = {e.position, e.position, {}, e.button};
    if (auto c = HandlerAt<IPointerDownHandler>(e.position))
        dynamic_cast<IPointerDownHandler*>(c.get())->OnPointerDown(data_);
}

void PointerEventSystem::Move(const PointerEvent& e) {
    if (!pressed_) return;
    data_.delta = {e.position.x - data_.position.x, e.position.y - data_.position.y};
    data_.position = e.position;
    if (!dragging_) {
        float dx = e.position.x - data_.pressPosition.x, dy = e.position.y - data_.pressPosition.y;
        // Distance is measured from the press, not the previous event, so slow movement adds up:
        // two moves of 3 units the same way count as 6.
        if (std::hypot(dx, dy) < kDragThreshold) return;
        // Set even if no handler turns up below, so a release after moving this far is not taken
        // for a click.
        dragging_ = true;
        // The drag starts where the press was, so the first OnDrag carries the whole way so far.
        data_.delta = {dx, dy};
        // Looks where the press was, since the pointer may have left the element by now. A
        // component handling only IDragHandler is the second choice.
        auto target = HandlerAt<IBeginDragHandler>(data_.pressPosition);
        if (!target) target = HandlerAt<IDragHandler>(data_.pressPosition);
        dragTarget_ = target;
        if (auto* begin = dynamic_cast<IBeginDragHandler*>(target.get())) begin->OnBeginDrag(data_);
    }
    // Fails to lock if the target was destroyed during the drag; the casts then yield null and the
    // call is skipped.
    auto target = dragTarget_.lock();
    if (auto* drag = dynamic_cast<IDragHandler*>(target.get()); drag && target->IsAlive()) drag->OnDrag(data_);
}

void PointerEventSystem::Up(const PointerEvent& e) {
    if (!pressed_ || e.button != button_) return;
    // Delivers the last stretch of movement, which may itself start the drag. It has to run while
    // pressed_ is still set, or Move would return at once.
    if (!(e.position == data_.position)) Move({PointerEvent::Type::Move, e.position, {}, e.button});
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        auto target = dragTarget_.lock();
        // The drag state is cleared before OnEndDrag, so the handler runs with the press already
        // over.
        dragTarget_.reset();
        if (auto* end = dynamic_cast<IEndDragHandler*>(target.get()); end && target->IsAlive()) end->OnEndDrag(data_);
        return;
    }
    if (e.button == 0) ClickAt(e.position);
}

void PointerEventSystem::Scroll(const PointerEvent& e) {
    // Scrolling goes to whatever is under the pointer, independent of any press or drag in
    // progress.
    if (auto c = HandlerAt<IScrollHandler>(e.position))
        dynamic_cast<IScrollHandler*>(c.get())->OnScroll({e.position, e.position, e.delta, e.button});
}

}  // namespace engine::ui
