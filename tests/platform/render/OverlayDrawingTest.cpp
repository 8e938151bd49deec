// The immediate-mode overlays as the software surface draws them: the error overlay's red
// entries, the log console's text and the resource debugger's view.
#include <gtest/gtest.h>

#include "log/IDebug.h"
#include "log/LogSystem.h"
#include "platform/engine/render/ScreenRenderer.h"
#include "res/debug/ResDebuger.h"
#include "tests/log/LogFixture.h"
#include "tests/platform/render/Png.h"
#include "tests/platform/render/RenderFixture.h"
#include "ui/AlterErrorLogOnGUIMyTools.h"

using render_test::Png;
using render_test::RenderTest;

namespace {

bool Red(const Png::Pixel& p) { return p.r > 180 && p.g < 60 && p.b < 60; }

class ConsoleHost : public engine::Component {
public:
    void OnGUI() override { com::Log::plugin::IDebug::OnShow(); }
};

class ConsoleDrawingTest : public testing_support::LogTest {
protected:
    ConsoleDrawingTest() {
        renderer = std::make_shared<engine::render::ScreenRenderer>(*eng, 640, 400);
        eng->SetRenderer(renderer);
        engine::SceneObject::Create("Console")->AddComponent<ConsoleHost>();
    }
    Png Shot(const std::string& name) {
        eng->CaptureScreenshot(dir.str() + "/" + name);
        clock->Advance(1.0 / 60);
        eng->Step();
        return Png::Read(dir.str() + "/" + name);
    }
    std::shared_ptr<engine::render::ScreenRenderer> renderer;
};

}  // namespace

TEST_F(RenderTest, TheErrorOverlayShowsALoggedErrorInRedInItsWindow) {
    auto overlay = engine::SceneObject::Create("Overlay")->AddComponent<AlterErrorLogOnGUIMyTools>();
    overlay->m_IsEnableOn = true;
    Png before = Shot("before.png");
    EXPECT_EQ(before.Count(0, 0, kWidth, kHeight, Red), 0);

    eng->log().Error("ERROR 42");
    Png after = Shot("after.png");
    // The window is at y 300 of a 300-pixel screen: it starts at the bottom edge. Move it up.
    EXPECT_EQ(after.Count(0, 0, kWidth, kHeight, Red), 0);
    overlay->m_WindowRect = {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    Png shown = Shot("shown.png");
    // The entry sits below the 100-pixel row of buttons and the title bar.
    EXPECT_GT(shown.Count(0, 120, kWidth, kHeight - 120, Red), 100);
    EXPECT_EQ(shown.Count(0, 0, kWidth, 120, Red), 0);
}

TEST_F(ConsoleDrawingTest, TheConsoleShowsTheLinesLoggedSoFar) {
    using com::Log::plugin::IDebug;
    using com::Log::plugin::LogSystem;
    IDebug::ShowLogUI(true);
    Png empty = Shot("empty.png");
    // Below the settings block and the two tab bars the text area is empty.
    const int top = 100;
    EXPECT_EQ(empty.Count(0, top, 640, 400 - top, render_test::Ink), 0);

    LogSystem::InfoT("ResMgr", "loaded hero");
    LogSystem::ErrorT("Net", "server down");
    LogSystem::WarnT("Net", "slow answer");
    Png lines = Shot("lines.png");
    // Three lines of text, one under the other.
    int rows = 0;
    bool inLine = false;
    for (int y = top; y < 400; ++y) {
        bool ink = lines.Count(0, y, 640, 1, render_test::Ink) > 0;
        if (ink && !inLine) ++rows;
        inLine = ink;
    }
    EXPECT_EQ(rows, 3);
}

TEST_F(RenderTest, TheResourceDebuggerDrawsItsBoxAndMainViewOnScreen) {
    auto* debuger = com::tolva::plugin::res::ResDebuger::GetInstance();
    Png hidden = Shot("hidden.png");
    EXPECT_EQ(hidden.Count(0, 0, kWidth, kHeight, [](const Png::Pixel& p) { return !render_test::Black(p); }), 0);
    debuger->Show(true);
    Png shown = Shot("shown.png");
    auto lit = [](const Png::Pixel& p) { return !render_test::Black(p); };
    // The box at (90, 25), 600 x 300, reaches past this 400 x 300 screen; nothing is left of it.
    EXPECT_EQ(shown.Count(0, 0, 90, kHeight, lit), 0);
    EXPECT_EQ(shown.Count(0, 0, kWidth, 25, lit), 0);
    EXPECT_EQ(shown.Count(90, 25, kWidth - 90, kHeight - 25, lit), (kWidth - 90) * (kHeight - 25));
    // "All UsedAssetBundle count : 0" in light text at (100, 150).
    EXPECT_GT(shown.Count(100, 150, 300, 20, render_test::Ink), 50);
}
