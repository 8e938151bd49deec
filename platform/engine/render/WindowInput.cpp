/*
 * Translates one SDL event at a time into engine input, choosing between the immediate-mode GUI
 * and the UI elements. Pointer events are tested against the elements recorded in the last GUI
 * pass, and what the GUI doesn't take is queued on Input with y flipped. WindowInputState carries
 * a GUI press through to its release and keeps the text area's typing point, so the same state
 * object must be passed for every event of a window.
 */
#include "platform/engine/render/WindowInput.h"

#include <SDL.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/gui/RecordingBackend.h"

namespace engine::render {

namespace {

// Letters, digits and function keys are mapped by offset, so KeyCode must keep each of these runs
// consecutive: SDLK_c is A + 2. Keys not listed give None, which the caller ignores.
KeyCode KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, while the engine has right as 1 and middle
// as 2.
int ButtonOf(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The topmost element of the last GUI pass that takes the pointer at this point.
const gui::GuiElement* GuiAt(Engine& engine, Vec2 point) {
    // With another kind of backend there are no recorded elements to test, so no press counts as
    // over the GUI.
    auto* recording = dynamic_cast<gui::RecordingBackend*>(&engine.gui().backend());
    if (!recording) return nullptr;
    const gui::GuiElement* top = nullptr;
    for (const gui::GuiElement& e : recording->elements()) {
        // Labels let the pointer through, and so do the parts of an element that its clip hides.
        if (e.kind == gui::ElementKind::Label || !e.rect.Intersect(e.clip).Contains(point)) continue;
        // On equal layers the later element wins, as it was drawn over the earlier one.
        if (!top || e.layer >= top->layer) top = &e;
    }
    return top;
}
bool OverGui(Engine& engine, Vec2 point) { return GuiAt(engine, point) != nullptr; }

// Types into the focused text area: `typed` appended, or its last character taken away.
void TypeInto(Engine& engine, WindowInputState& state, const std::string& typed, bool backspace) {
    // The area is looked up again by its point for each input, since elements belong to a single
    // pass. If no text area is there any more, typing ends.
    const gui::GuiElement* area = GuiAt(engine, state.typingAt);
    if (!area || area->kind != gui::ElementKind::TextArea) {
        state.typing = false;
        return;
    }
    auto& recording = engine.gui().recording();
    // The recorded text doesn't change until the next pass, so further typing within a pass builds
    // on state.typed. With "ab" in the area, "c" and then "d" give "abcd"; starting from
    // area->text again would lose the "c".
    std::string text = state.typedInPass == recording.passCount() ? state.typed : area->text;
    if (backspace) {
        if (text.empty()) return;
        // Steps back over UTF-8 continuation bytes: in "aé", 3 bytes long, cut moves from 2 to 1
        // and "a" remains.
        size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a whole character
        text.resize(cut);
    } else {
        text += typed;
    }
    state.typed = text;
    state.typedInPass = recording.passCount();
    recording.TypeAt(state.typingAt, std::move(text));
}

}  // namespace

bool HandleWindowEvent(const SDL_Event& e, Engine& engine, float screenHeight, WindowInputState& state) {
    Input& input = engine.input();
    // For UI elements only: at height 600, a window y of 100 becomes 500. GUI points keep the
    // window's y-down coordinates.
    auto ui = [screenHeight](int x, int y) {
        return Vec2{static_cast<float>(x), screenHeight - static_cast<float>(y)};
    };
    switch (e.type) {
        case SDL_QUIT:
            engine.Quit();
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                engine.Quit();
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SendFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SendFocus(false);
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = KeyOf(e.key.keysym.sym);
            // Auto-repeat is dropped because the key is already held, so one Backspace press
            // removes one character.
            if (key == KeyCode::None || e.key.repeat) return false;
            // Backspace produces no SDL text event, so it has to reach the text area from here.
            if (e.type == SDL_KEYDOWN && key == KeyCode::Backspace && state.typing) TypeInto(engine, state, {}, true);
            if (e.type == SDL_KEYDOWN)
                input.HoldKey(key);
            else
                input.ReleaseKey(key);
            return false;
        }
        case SDL_TEXTINPUT:
            input.TypeText(e.text.text);
            if (state.typing) TypeInto(engine, state, e.text.text, false);
            return false;
        case SDL_MOUSEMOTION:
            if (!state.guiPress) input.QueuePointer({PointerEvent::Type::Move, ui(e.motion.x, e.motion.y), {}, 0});
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = ButtonOf(e.button.button);
            if (button < 0) return false;
            const Vec2 guiPoint{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down && button == 0) {
                const gui::GuiElement* hit = GuiAt(engine, guiPoint);
                // Set by each left press, so pressing anywhere but a text area ends the typing.
                state.typing = hit && hit->kind == gui::ElementKind::TextArea;
                state.typingAt = guiPoint;
            }
            // Only the left button is offered to the GUI; right and middle presses go straight to
            // the UI elements.
            if (down && button == 0 && OverGui(engine, guiPoint)) {
                state.guiPress = true;
                engine.gui().recording().PressAt(guiPoint);
                return false;
            }
            // The release is swallowed wherever the pointer is by now, so the UI elements never
            // get an Up without its Down.
            if (!down && button == 0 && state.guiPress) {
                state.guiPress = false;
                return false;
            }
            input.QueuePointer(
                {down ? PointerEvent::Type::Down : PointerEvent::Type::Up, ui(e.button.x, e.button.y), {}, button});
            return false;
        }
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The pointer position is asked for separately, as the event's wheel fields hold only
            // the scroll amounts.
            SDL_GetMouseState(&x, &y);
            const Vec2 guiPoint{static_cast<float>(x), static_cast<float>(y)};
            if (OverGui(engine, guiPoint)) {
                // The sign flips because GUI offsets grow downwards: one notch up, preciseY 1,
                // becomes -30.
                engine.gui().recording().ScrollAt(guiPoint, {-e.wheel.preciseX * 30, -e.wheel.preciseY * 30});
                return false;
            }
            input.QueuePointer({PointerEvent::Type::Scroll, ui(x, y), {e.wheel.preciseX, e.wheel.preciseY}, 0});
            return false;
        }
        default:
            return false;
    }
}

}  // namespace engine::render
