#pragma once
// A scroll view: moves its content rectangle inside the viewport (its own rectangle unless a
// viewport is set). The normalised position is 0..1 per axis: 0 shows the content's left
// (bottom) edge, 1 its right (top) edge. On an axis where the content is not larger than the
// viewport the position is 0 and cannot be changed.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/PointerHandlers.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
    std::shared_ptr<RectTransform> content;
    std::shared_ptr<RectTransform> viewport;  // null: this object's RectTransform
    // Whether dragging moves the content along each axis (setting positions always does).
    bool horizontal = true;
    bool vertical = true;

    // Runs with the new normalised position when it changes.
    Event<Vec2> onValueChanged;

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return Position(0); }
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return Position(1); }
    void SetVerticalNormalizedPosition(float v);

    // A drag by `delta` UI units (positive x: the content follows the pointer to the right),
    // along the axes that allow dragging, kept inside the scrollable range.
    void Drag(Vec2 delta);

    // A pointer drag moves the content by the drag's movement; the mouse wheel moves it by
    // kScrollStep units per notch (up the wheel shows what is above).
    static constexpr float kScrollStep = 30;
    void OnDrag(const PointerEventData& data) override { Drag(data.delta); }
    void OnScroll(const PointerEventData& data) override {
        Drag({-data.delta.x * kScrollStep, -data.delta.y * kScrollStep});
    }

    // content, viewport (object paths), horizontal, vertical
    void ReadFields(const ComponentFields& fields) override;

private:
    RectTransform* View() const;
    // How far the content reaches beyond the viewport along an axis (0: x, 1: y).
    float Hidden(int axis) const;
    float Position(int axis) const;
    // Moves the content to the normalised position along an axis; no notification.
    void Move(int axis, float v);
    void SetPositions(Vec2 wanted);
};

}  // namespace engine::ui
