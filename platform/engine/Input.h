#pragma once
// Key input per frame. Headless runs inject key presses; they take effect at the next
// frame's input step.
//
// Everything a device reports (keys, mouse buttons, typed text, the mouse position) is
// queued and applied by BeginFrame, so a frame sees one consistent state: GetKeyDown is true
// in exactly the frame a key went down, GetKeyUp in exactly the frame it went up, GetKey in
// every frame it is held. Injection is safe from any thread.
#include <bitset>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Transform.h"

namespace engine {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Escape,
    Return,
    Space,
    Tab,
    Backspace,
    BackQuote,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    LeftControl,
    LeftAlt,
    Mouse0,
    Mouse1,
    Mouse2,
    Count  // not a key: the number of codes
};

constexpr size_t kKeyCodeCount = static_cast<size_t>(KeyCode::Count);

// "A", "Alpha0", "F1", "Escape", "Mouse0", ...; "None" for None and for values out of range.
const char* KeyCodeName(KeyCode key);
// The inverse of KeyCodeName (case-sensitive); false for unknown names.
bool ParseKeyCode(std::string_view name, KeyCode& out);

// A pointer (mouse or touch) event, in UI screen coordinates: pixels from the bottom-left
// corner, y up. The frame's events go to the UI elements at its input step, in order.
struct PointerEvent {
    enum class Type { Down, Move, Up, Scroll };
    Type type = Type::Move;
    Vec2 position;
    Vec2 delta;      // Scroll: the wheel's movement (positive y: away from the user)
    int button = 0;  // Down, Up: 0 left, 1 right, 2 middle
};

class Input {
public:
    // State of the current frame.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // Buttons 0 (left), 1 (right), 2 (middle): the keys Mouse0..Mouse2. Other numbers: false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }
    // Pixels from the bottom-left corner of the screen; z is 0.
    const Vec3& mousePosition() const { return mousePosition_; }
    // The characters typed this frame (UTF-8).
    const std::string& inputString() const { return inputString_; }

    // Injection, applied at the next input step.
    // Down at the next input step, up at the one after.
    void PressKey(KeyCode key);
    // Down at the next input step, until ReleaseKey. Cancels the release of an earlier PressKey.
    void HoldKey(KeyCode key);
    // Up at the next input step (nothing happens if the key is not held by then).
    void ReleaseKey(KeyCode key);
    void TypeText(std::string_view text);
    void SetMousePosition(Vec3 position);
    // Queues a pointer event for the next input step. Down and Up also hold and release the
    // mouse button's key, and every event moves the mouse position to its point.
    void QueuePointer(const PointerEvent& event);
    // The pointer events of the current frame, oldest first.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

    // Called by the frame loop at the input step.
    void BeginFrame();

private:
    enum class Action { Press, Hold, Release };
    struct Injection {
        Action action;
        KeyCode key;
    };
    using KeySet = std::bitset<kKeyCodeCount>;

    void Queue(Action action, KeyCode key);
    void GoDown(size_t key);
    void GoUp(size_t key);
    static bool Valid(KeyCode key) { return static_cast<size_t>(key) < kKeyCodeCount && key != KeyCode::None; }
    static KeyCode MouseKey(int button);

    KeySet held_, down_, up_;
    KeySet releaseNext_;  // keys PressKey put down this frame, to go up at the next input step
    Vec3 mousePosition_;
    std::string inputString_;
    std::vector<PointerEvent> pointerEvents_;

    std::mutex mutex_;  // guards the queued injections below
    std::vector<Injection> queued_;
    std::string queuedText_;
    std::optional<Vec3> queuedMouse_;
    std::vector<PointerEvent> queuedPointer_;
};

}  // namespace engine
