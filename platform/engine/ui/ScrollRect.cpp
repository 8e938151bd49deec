/*
 * Scrolls by shifting the content's anchoredPosition until its screen rectangle sits as wanted
 * against the viewport's. The setters and Drag() all end in SetPositions(), which moves both axes
 * and notifies at most once. The position is not stored but read back from the rectangles, so
 * layout changes made elsewhere affect it too.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"

namespace engine::ui {

namespace {
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
}  // namespace

RectTransform* ScrollRect::View() const {
    return viewport ? viewport.get() : sceneObject().GetComponent<RectTransform>().get();
}

float ScrollRect::Hidden(int axis) const {
    auto* view = View();
    if (!content || !view) return 0;
    // Can be negative for content smaller than the view. Callers stop at zero or less, which also
    // covers a null content or view before they dereference it.
    return Size(content->ScreenRect(), axis) - Size(view->ScreenRect(), axis);
}

float ScrollRect::Position(int axis) const {
    float hidden = Hidden(axis);
    if (hidden <= 0) return 0;
    float offset = Min(View()->ScreenRect(), axis) - Min(content->ScreenRect(), axis);
    // With 200 units hidden and the content's bottom 50 below the view's, the position is 50 / 200
    // = 0.25.
    return std::clamp(offset / hidden, 0.0f, 1.0f);
}

void ScrollRect::Move(int axis, float v) {
    float hidden = Hidden(axis);
    if (hidden <= 0) return;
    v = std::clamp(v, 0.0f, 1.0f);
    float wantedMin = Min(View()->ScreenRect(), axis) - v * hidden;
    // No scale is applied in RectTransform, so a distance on the screen can be added to
    // anchoredPosition unchanged.
    float delta = wantedMin - Min(content->ScreenRect(), axis);
    (axis == 0 ? content->anchoredPosition.x : content->anchoredPosition.y) += delta;
}

void ScrollRect::SetPositions(Vec2 wanted) {
    Vec2 before = normalizedPosition();
    Move(0, wanted.x);
    Move(1, wanted.y);
    Vec2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Invoke(after);
}

void ScrollRect::SetNormalizedPosition(Vec2 p) { SetPositions(p); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetPositions({v, verticalNormalizedPosition()}); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetPositions({horizontalNormalizedPosition(), v}); }

void ScrollRect::Drag(Vec2 delta) {
    Vec2 p = normalizedPosition();
    float hx = Hidden(0), hy = Hidden(1);
    // Content moving right exposes more of its left side, so the position falls: 20 units with 200
    // hidden is a change of -0.1.
    if (horizontal && hx > 0) p.x -= delta.x / hx;
    if (vertical && hy > 0) p.y -= delta.y / hy;
    SetPositions(p);
}

void ScrollRect::ReadFields(const ComponentFields& f) {
    if (auto c = f.ComponentOf<RectTransform>("content")) content = c;
    if (auto v = f.ComponentOf<RectTransform>("viewport")) viewport = v;
    horizontal = f.Get<bool>("horizontal", horizontal);
    vertical = f.Get<bool>("vertical", vertical);
}

}  // namespace engine::ui
