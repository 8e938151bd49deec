/*
 * Turns key, mouse and text reports into one steady state per frame. The injecting methods only
 * add to queues under mutex_; BeginFrame takes all the queues in one locked step, then replays the
 * key actions in order onto held_, down_ and up_. The getters read that state without a lock, so
 * they belong on the thread that runs BeginFrame. A press spans two calls: releaseNext_ carries
 * its key to the next BeginFrame, which lets it go up.
 */
#include "platform/engine/Input.h"

#include <iterator>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// In KeyCode order.
constexpr const char* kKeyNames[] = {
    "None",      "A",       "B",         "C",         "D",          "E",         "F",           "G",       "H",
    "I",         "J",       "K",         "L",         "M",          "N",         "O",           "P",       "Q",
    "R",         "S",       "T",         "U",         "V",          "W",         "X",           "Y",       "Z",
    "Alpha0",    "Alpha1",  "Alpha2",    "Alpha3",    "Alpha4",     "Alpha5",    "Alpha6",      "Alpha7",  "Alpha8",
    "Alpha9",    "F1",      "F2",        "F3",        "F4",         "F5",        "F6",          "F7",      "F8",
    "F9",        "F10",     "F11",       "F12",       "Escape",     "Return",    "Space",       "Tab",     "Backspace",
    "BackQuote", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "LeftShift", "LeftControl", "LeftAlt", "Mouse0",
    "Mouse1",    "Mouse2",
};
// A code added to the enum without a name here stops the build; a wrong order does not, and would
// misname keys.
static_assert(std::size(kKeyNames) == kKeyCodeCount, "one name per key code");

size_t Index(KeyCode key) { return static_cast<size_t>(key); }

}  // namespace

const char* KeyCodeName(KeyCode key) {
    size_t i = Index(key);
    return i < kKeyCodeCount ? kKeyNames[i] : "None";
}

// Leaves out untouched when no name matches. The name None does match, so true alone does not mean
// a usable key.
bool ParseKeyCode(std::string_view name, KeyCode& out) {
    for (size_t i = 0; i < kKeyCodeCount; ++i) {
        if (name == kKeyNames[i]) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    }
    return false;
}

// Valid comes first because indexing a bitset past its size is undefined; None and out-of-range
// codes read as false.
bool Input::GetKey(KeyCode key) const { return Valid(key) && held_[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) const { return Valid(key) && down_[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) const { return Valid(key) && up_[Index(key)]; }

KeyCode Input::MouseKey(int button) {
    switch (button) {
        case 0:
            return KeyCode::Mouse0;
        case 1:
            return KeyCode::Mouse1;
        case 2:
            return KeyCode::Mouse2;
        default:
            return KeyCode::None;
    }
}

bool Input::GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }

void Input::Queue(Action action, KeyCode key) {
    if (!Valid(key))
        throw std::invalid_argument("Input: key code " + std::to_string(static_cast<int>(key)) + " is not a key");
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back({action, key});
}

void Input::PressKey(KeyCode key) { Queue(Action::Press, key); }
void Input::HoldKey(KeyCode key) { Queue(Action::Hold, key); }
void Input::ReleaseKey(KeyCode key) { Queue(Action::Release, key); }

void Input::TypeText(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    queuedText_.append(text);
}

void Input::SetMousePosition(Vec3 position) {
    std::lock_guard<std::mutex> lock(mutex_);
    queuedMouse_ = position;
}

void Input::QueuePointer(const PointerEvent& event) {
    if (event.type == PointerEvent::Type::Down || event.type == PointerEvent::Type::Up) {
        KeyCode key = MouseKey(event.button);
        if (key == KeyCode::None)
            throw std::invalid_argument("Input: mouse button " + std::to_string(event.button) +
                                        " is not a button (use 0, 1 or 2)");
        // Queue locks and frees mutex_ itself, so it must run before the lock below: one thread
        // cannot lock a std::mutex twice.
        Queue(event.type == PointerEvent::Type::Down ? Action::Hold : Action::Release, key);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    queuedPointer_.push_back(event);
    queuedMouse_ = Vec3{event.position.x, event.position.y, 0};
}

void Input::GoDown(size_t key) {
    // A key already down gets no second down edge, so repeated holds leave GetKeyDown false.
    if (held_[key]) return;
    held_.set(key);
    down_.set(key);
}

void Input::GoUp(size_t key) {
    if (!held_[key]) return;
    held_.reset(key);
    up_.set(key);
}

void Input::BeginFrame() {
    std::vector<Injection> injections;
    std::string text;
    std::optional<Vec3> mouse;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        injections.swap(queued_);
        text.swap(queuedText_);
        mouse.swap(queuedMouse_);
        pointerEvents_.clear();
        pointerEvents_.swap(queuedPointer_);
    }

    down_.reset();
    up_.reset();
    // Example: Space pressed before frame 1 goes down there and enters releaseNext_; frame 2 finds
    // it in dueRelease and lets it go up. Pressed again before frame 2, it goes up and down in
    // that frame, so both edges show, and it is released in frame 3.
    KeySet dueRelease = releaseNext_;
    releaseNext_.reset();
    for (const Injection& injection : injections) {
        size_t key = Index(injection.key);
        switch (injection.action) {
            case Action::Press:
                // Pressed again while last frame's press is still down: a second tap.
                if (dueRelease[key]) GoUp(key);
                dueRelease.reset(key);
                GoDown(key);
                releaseNext_.set(key);
                break;
            case Action::Hold:
                dueRelease.reset(key);
                releaseNext_.reset(key);
                GoDown(key);
                break;
            // A press and a release in one batch set both edges, yet leave the key not held.
            case Action::Release:
                dueRelease.reset(key);
                releaseNext_.reset(key);
                GoUp(key);
                break;
        }
    }
    // Runs after the replay, since a new press, hold or release may have taken a key off this
    // list.
    for (size_t key = 0; key < kKeyCodeCount; ++key)
        if (dueRelease[key]) GoUp(key);

    inputString_ = std::move(text);
    if (mouse) mousePosition_ = *mouse;
}

}  // namespace engine
