// What a window's events do to the engine, fed as SDL would deliver them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/render/WindowInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using engine::KeyCode;

// A GUI button at (10, 10, 100, 30) and a UI button covering the whole 400 x 300 screen.
class OkButtons : public engine::Component {
public:
    int guiClicks = 0;
    void OnGUI() override {
        if (engine::Engine::Current().gui().Button({10, 10, 100, 30}, "Ok")) ++guiClicks;
    }
};

class WindowInputTest : public ::testing::Test {
protected:
    WindowInputTest() {
        engine::EngineOptions o;
        o.clock = clock;
        eng = std::make_unique<engine::Engine>(o);
        eng->gui().SetScreenSize(400, 300);
        auto canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        auto back = engine::SceneObject::Create("Back", canvas.get());
        auto rt = back->AddComponent<engine::ui::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        back->AddComponent<engine::ui::Image>();
        back->AddComponent<engine::ui::Button>()->onClick.AddListener([this] { ++uiClicks; });
        gui = engine::SceneObject::Create("Gui")->AddComponent<OkButtons>();
        Frame();
    }
    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    bool Feed(const SDL_Event& e) { return engine::render::HandleWindowEvent(e, *eng, 300, state); }
    void Click(int x, int y) {
        SDL_Event e{};
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.type = SDL_MOUSEBUTTONDOWN;
        Feed(e);
        e.type = SDL_MOUSEBUTTONUP;
        Feed(e);
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<OkButtons> gui;
    engine::render::WindowInputState state;
    int uiClicks = 0;
};

TEST_F(WindowInputTest, APressOverTheGuiClicksItAndNotTheUiUnderneathElsewhereTheUi) {
    Click(50, 20);  // on the GUI button
    Frame();
    Frame();  // the GUI delivers a click in the pass after it arrived
    EXPECT_EQ(gui->guiClicks, 1);
    EXPECT_EQ(uiClicks, 0);

    Click(300, 250);
    Frame();
    EXPECT_EQ(uiClicks, 1);
    // Window y grows downwards, UI y upwards.
    EXPECT_EQ(eng->input().mousePosition(), (engine::Vec3{300, 50, 0}));
    EXPECT_EQ(gui->guiClicks, 1);
}

TEST_F(WindowInputTest, KeysAndTextReachInputAndClosingTheWindowAsksTheEngineToQuit) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_BACKQUOTE;
    Feed(e);
    e.key.keysym.sym = SDLK_q;
    Feed(e);
    e.key.repeat = 1;  // the key's auto-repeat is not another press
    Feed(e);
    e.key.repeat = 0;
    e.key.keysym.sym = SDLK_PAGEUP;  // no key code for it: ignored
    Feed(e);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "钮");
    Feed(text);
    Frame();
    EXPECT_TRUE(eng->input().GetKeyDown(KeyCode::BackQuote));
    EXPECT_TRUE(eng->input().GetKey(KeyCode::Q));
    EXPECT_EQ(eng->input().inputString(), "钮");
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_q;
    Feed(e);
    Frame();
    EXPECT_TRUE(eng->input().GetKeyUp(KeyCode::Q));
    EXPECT_TRUE(eng->input().GetKey(KeyCode::BackQuote));

    EXPECT_FALSE(eng->quitRequested());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(Feed(close));
    EXPECT_TRUE(eng->quitRequested());
}

}  // namespace

namespace {

// A text area at (10, 100, 200, 40) keeping what is typed into it.
class Note : public engine::Component {
public:
    std::string text = "ab";
    void OnGUI() override { text = engine::Engine::Current().gui().TextArea({10, 100, 200, 40}, text); }
};

TEST_F(WindowInputTest, APressedTextAreaTakesTypingAndBackspaceUntilAPressLandsElsewhere) {
    auto note = engine::SceneObject::Create("Note")->AddComponent<Note>();
    Frame();
    auto type = [&](const char* s) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        std::snprintf(t.text.text, sizeof t.text.text, "%s", s);
        Feed(t);
    };
    auto backspace = [&] {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = SDLK_BACKSPACE;
        Feed(k);
        k.type = SDL_KEYUP;
        Feed(k);
    };
    type("x");  // nothing has the keyboard yet
    Frame();
    EXPECT_EQ(note->text, "ab");

    Click(50, 120);
    type("c");
    type("钮");  // two in one frame: both kept
    // The GUI hands an element one event a pass: the click, then each typing in turn.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(note->text, "abc钮");
    backspace();  // a whole character
    Frame();
    EXPECT_EQ(note->text, "abc");

    Click(300, 250);  // elsewhere: the area lets go of the keyboard
    type("z");
    Frame();
    EXPECT_EQ(note->text, "abc");
}

}  // namespace
