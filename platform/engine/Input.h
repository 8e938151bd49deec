#pragma once
// Key input per frame. Headless runs inject key presses; they take effect at the next
// frame's input step.
namespace engine {

class Input {
public:
    // Called by the frame loop at the input step.
    void BeginFrame() {}
};

} // namespace engine
