#pragma once
// What a window's events mean to the engine:
// - keys go to Input as key codes (held while down), typed text as the frame's input string;
// - the left button is offered first to the GUI: a press over an element of the last GUI pass
//   is a click on it, and the UI elements underneath do not see it; otherwise presses, moves
//   and releases are pointer events for the UI elements (clicks, drags, scroll-view drags);
// - a GUI text area that was pressed takes the typed text (and Backspace) until a press lands
//   elsewhere;
// - the wheel scrolls the GUI scroll view under the pointer, else the UI element's scroll view;
// - closing the window is the application quit.
// Window coordinates (y down) become UI coordinates (y up) with the screen height.
#include <cstdint>
#include <string>

#include "platform/engine/Transform.h"

union SDL_Event;

namespace engine {
class Engine;
}

namespace engine::render {

// What the window remembers between events: whether the left-button press now held went to
// the GUI (its moves and release then stay away from the UI elements).
struct WindowInputState {
    bool guiPress = false;
    bool typing = false;  // a GUI text area has the keyboard
    Vec2 typingAt;        // a point inside it (GUI coordinates)
    // What was typed into it since the GUI's last pass (which shows the typing only in the next).
    std::string typed;
    int64_t typedInPass = -1;
};

// Returns true when the event asked the engine to quit.
bool HandleWindowEvent(const SDL_Event& event, Engine& engine, float screenHeight, WindowInputState& state);

}  // namespace engine::render
