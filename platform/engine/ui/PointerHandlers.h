#pragma once
// Pointer callbacks a component can take by deriving from these interfaces. The engine's
// pointer event system calls them at the input step, on the nearest component at or above the
// graphic under the pointer that implements the interface:
//   OnPointerDown when a button goes down over it;
//   OnBeginDrag once the pointer has moved kDragThreshold pixels with the button held, then
//   OnDrag for every move, and OnEndDrag when the button goes up (on the component that began);
//   OnScroll for the mouse wheel.
// A press that ends without a drag is a click (ClickAt at the release point).
#include "platform/engine/Transform.h"

namespace engine::ui {

struct PointerEventData {
    Vec2 position;       // UI screen coordinates (bottom-left origin, y up)
    Vec2 pressPosition;  // where the button went down
    Vec2 delta;          // movement since the last event (Scroll: the wheel's movement)
    int button = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

}  // namespace engine::ui
