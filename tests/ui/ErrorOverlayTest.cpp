// The error overlay through the recording GUI backend on a manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/gui/RecordingBackend.h"
#include "ui/AlterErrorLogOnGUIMyTools.h"

namespace {

using engine::gui::ElementKind;
constexpr const char* kPlea = "程序出现了BUG，请将该界面截图给程序员进行修复！";

class ErrorOverlayTest : public ::testing::Test {
protected:
    ErrorOverlayTest() {
        engine::EngineOptions o;
        o.clock = clock;
        eng = std::make_unique<engine::Engine>(o);
        eng->gui().SetScreenSize(1000, 800);
        overlay = engine::SceneObject::Create("Overlay")->AddComponent<AlterErrorLogOnGUIMyTools>();
        Frame();
    }
    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    engine::gui::RecordingBackend& gui() { return eng->gui().recording(); }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<AlterErrorLogOnGUIMyTools> overlay;
};

TEST_F(ErrorOverlayTest, WhileNotEnabledNothingIsDrawnButErrorsAndExceptionsStillAccumulate) {
    EXPECT_EQ(AlterErrorLogOnGUIMyTools::instance, overlay.get());
    EXPECT_EQ(overlay->m_WindowRect, (engine::gui::Rect{0, 300, 1000, 400}));
    eng->log().Error("first");
    eng->log().Exception("second", "at Boss.Fight()");
    Frame();
    EXPECT_TRUE(overlay->m_IsVisible);
    EXPECT_EQ(overlay->m_logEntries, (std::vector<std::string>{"first\n", "second\nat Boss.Fight()"}));
    EXPECT_TRUE(gui().elements().empty());

    overlay->m_IsEnableOn = true;
    Frame();
    const auto* window = gui().Find("Console", ElementKind::Window);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->rect, (engine::gui::Rect{0, 300, 1000, 400}));
    EXPECT_EQ(gui().OfKind(ElementKind::TextArea).size(), 2u);
}

TEST_F(ErrorOverlayTest, WarningsNeverOpenItAndAnExceptionShowsItsStackUnderTheMessageInRed) {
    overlay->m_IsEnableOn = true;
    eng->log().Warning("low on gold");
    eng->log().Message("hello");
    eng->log().Write(engine::LogType::Assert, "assumed", "");
    Frame();
    EXPECT_FALSE(overlay->m_IsVisible);
    EXPECT_TRUE(overlay->m_logEntries.empty());
    EXPECT_FALSE(gui().Find("Console", ElementKind::Window));

    eng->log().Exception("NullReferenceException: hero", "Hero.Attack () (at Hero.cs:10)");
    Frame();
    const auto* entry =
        gui().Find("NullReferenceException: hero\nHero.Attack () (at Hero.cs:10)", ElementKind::TextArea);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->contentColor, engine::ui::Color::Red());
    EXPECT_EQ(entry->fontSize, AlterErrorLogOnGUIMyTools::kEntryFontSize);
    const auto* plea = gui().Find(kPlea, ElementKind::Button);
    ASSERT_TRUE(plea);
    EXPECT_EQ(plea->rect.w, 800);
    EXPECT_EQ(plea->rect.h, 100);
    EXPECT_EQ(eng->gui().contentColor(), engine::ui::Color::White());  // restored after each entry
}

TEST_F(ErrorOverlayTest, CloseHidesUntilTheNextErrorAndClearKeepsTheWindowOpenEmpty) {
    overlay->m_IsEnableOn = true;
    eng->log().Error("boom");
    Frame();
    // The buttons take the larger font from the pass after the scroll view first set it.
    EXPECT_EQ(gui().Find("关闭", ElementKind::Button)->fontSize, 14);
    Frame();
    EXPECT_EQ(gui().Find("关闭", ElementKind::Button)->fontSize, AlterErrorLogOnGUIMyTools::kButtonFontSize);

    gui().Press("关闭");
    Frame();
    Frame();
    EXPECT_FALSE(overlay->m_IsVisible);
    EXPECT_FALSE(gui().Find("Console", ElementKind::Window));
    EXPECT_EQ(overlay->m_logEntries.size(), 1u);

    eng->log().Error("again");
    Frame();
    ASSERT_TRUE(gui().Find("Console", ElementKind::Window));
    gui().Press("清除");
    Frame();
    Frame();
    EXPECT_TRUE(overlay->m_IsVisible);
    EXPECT_TRUE(overlay->m_logEntries.empty());
    EXPECT_TRUE(gui().OfKind(ElementKind::TextArea).empty());
    gui().Press(kPlea);  // does nothing
    Frame();
    EXPECT_TRUE(overlay->m_IsVisible);
}

TEST_F(ErrorOverlayTest, AnEntryIsShownCutTo500CharactersAndTheOverlayStopsListeningWhenDestroyed) {
    overlay->m_IsEnableOn = true;
    eng->log().Error(std::string(600, 'x'));
    Frame();
    auto areas = gui().OfKind(ElementKind::TextArea);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].text, std::string(500, 'x'));
    EXPECT_EQ(overlay->m_logEntries[0].size(), 601u);  // kept whole

    engine::Object::Destroy(overlay->sceneObject().shared_from_this());
    EXPECT_EQ(AlterErrorLogOnGUIMyTools::instance, nullptr);
    eng->log().Error("after");  // reaches no dead component
    Frame();
}

}  // namespace
