#pragma once
// Turns the frame's pointer events into presses, drags, scrolls and clicks on the UI elements
// (see PointerHandlers.h). The frame loop feeds it at the input step; one press is tracked at
// a time (the first button that went down), as a single touch would be.
//
// Usage in a test:
//     input.QueuePointer({PointerEvent::Type::Down, {100, 40}});
//     input.QueuePointer({PointerEvent::Type::Move, {100, 90}});
//     input.QueuePointer({PointerEvent::Type::Up, {100, 90}});
//     engine.Step();  // the scroll view under (100, 40) was dragged 50 units up
#include <memory>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/ui/PointerHandlers.h"

namespace engine {
class Component;
}

namespace engine::ui {

class PointerEventSystem {
public:
    // Movement (in pixels) after which a held press becomes a drag.
    static constexpr float kDragThreshold = 5;

    void Process(const std::vector<PointerEvent>& events);
    bool dragging() const { return dragging_; }

private:
    void Down(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e);
    void Scroll(const PointerEvent& e);

    bool pressed_ = false;
    bool dragging_ = false;
    int button_ = 0;
    PointerEventData data_;
    std::weak_ptr<Component> dragTarget_;
};

}  // namespace engine::ui
