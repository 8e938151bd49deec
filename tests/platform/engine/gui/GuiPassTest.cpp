/*
 * Checks drawing calls with explicit rectangles, the input queued for them, and the errors for
 * misuse. The draw function runs once per Pass(), and the recorder keeps that pass's elements.
 * Presses, scrolls and typed text are queued between passes and answered by the return values of
 * the next pass's calls, so the tests draw one pass first, then queue input and pass again. State
 * such as the selected tab, the toggle value or the scroll offset lives in the test's locals and
 * is handed back in on each pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/engine/gui/GuiFixture.h"

using namespace engine;
using namespace engine::gui;
using testing_support::GuiTest;

TEST_F(GuiTest, PassRecordsElementsInDrawingOrderWithRectsTextsAndValues) {
    drawer->draw = [](Gui& g) {
        g.Box({90, 25, 600, 300});
        g.Label({100, 150, 500, 20}, "count : 3");
        g.Button({100, 50, 100, 20}, "Refresh");
        g.Toggle({100, 80, 200, 20}, true, "save");
        g.Toolbar({0, 200, 300, 20}, 1, {"All", "Res", "Net"});
    };
    Pass();

    const auto& e = rec().elements();
    // Five calls give eight elements, since the toolbar adds one for each of its three tabs.
    // Asserted, because the indexing below would run off a shorter list.
    ASSERT_EQ(e.size(), 8u);
    std::vector<ElementKind> kinds;
    for (auto& x : e) kinds.push_back(x.kind);
    EXPECT_EQ(kinds, (std::vector<ElementKind>{ElementKind::Box, ElementKind::Label, ElementKind::Button,
                                               ElementKind::Toggle, ElementKind::Toolbar, ElementKind::ToolbarButton,
                                               ElementKind::ToolbarButton, ElementKind::ToolbarButton}));
    EXPECT_EQ(e[0].rect, (Rect{90, 25, 600, 300}));
    EXPECT_EQ(e[1].text, "count : 3");
    EXPECT_EQ(e[2].rect, (Rect{100, 50, 100, 20}));
    EXPECT_EQ(e[3].value, 1.0f);
    EXPECT_EQ(e[4].value, 1.0f);  // the selected tab
    // Tabs share the bar's width equally and belong to it.
    EXPECT_EQ(e[5].rect, (Rect{0, 200, 100, 20}));
    EXPECT_EQ(e[7].rect, (Rect{200, 200, 100, 20}));
    EXPECT_EQ(e[7].text, "Net");
    // The parent is an index into the same list: 4 is the toolbar.
    EXPECT_EQ(e[7].parent, 4);
    EXPECT_EQ(e[7].depth, 1);
    EXPECT_EQ(rec().passCount(), 1);
}

TEST_F(GuiTest, PressAtAPointClicksTheButtonThereInTheNextPassOnly) {
    std::vector<std::string> clicks;
    drawer->draw = [&](Gui& g) {
        if (g.Button({100, 50, 100, 20}, "A")) clicks.push_back("A");
        if (g.Button({200, 50, 100, 20}, "B")) clicks.push_back("B");
    };
    Pass();
    rec().PressAt({250, 60});
    EXPECT_TRUE(clicks.empty());  // nothing happens until a pass runs
    Pass();
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    Pass();
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});

    // The right edge belongs to the next button; a press on empty screen clicks nothing.
    rec().PressAt({200, 50});
    // Both presses are queued for the same pass; only the first lands on a button, adding one "B".
    rec().PressAt({500, 500});
    Pass();
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "B"}));
}

TEST_F(GuiTest, OverlappingButtonsTheLastDrawnIsHitAndQueuedClicksOnOneButtonWaitForTheNextPass) {
    int under = 0, over = 0;
    drawer->draw = [&](Gui& g) {
        if (g.Button({0, 0, 200, 200}, "under")) ++under;
        if (g.Button({50, 50, 50, 50}, "over")) ++over;
    };
    Pass();
    // The point (60, 60) lies in both buttons, (10, 10) only in "under". The queue is over, over,
    // under, and a button takes one click per pass, so the second click holds back the third
    // although its target is free.
    rec().PressAt({60, 60});
    rec().PressAt({60, 60});
    rec().PressAt({10, 10});
    Pass();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);  // queued behind the second click on "over"
    Pass();
    EXPECT_EQ(over, 2);
    EXPECT_EQ(under, 1);
}

TEST_F(GuiTest, PressInsideAScrollViewHitsTheScrolledChildAndNotClippedOnes) {
    std::vector<int> pressed;
    Vec2 scroll{0, 50};
    drawer->draw = [&](Gui& g) {
        // The offset goes in and comes back on every pass; starting at 50 puts content y 50 at the
        // view's top edge, screen y 100.
        scroll = g.BeginScrollView({100, 100, 200, 100}, scroll, {0, 0, 510, 400});
        for (int row = 0; row < 10; ++row)
            if (g.Button({0, 20.0f * row, 200, 20}, "row " + std::to_string(row))) pressed.push_back(row);
        g.EndScrollView();
    };
    Pass();
    // Row 3 sits at content y 60..80, scrolled up by 50: screen y 110..130.
    EXPECT_EQ(Only("row 3").rect, (Rect{100, 110, 200, 20}));
    EXPECT_EQ(Only("row 3").depth, 1);
    // Screen y 115 is content y 115 - 100 + 50 = 65, inside row 3.
    rec().PressAt({150, 115});
    Pass();
    EXPECT_EQ(pressed, std::vector<int>{3});

    // Row 1 (content 20..40) is at screen 70..90, above the view: a press there misses it.
    rec().PressAt({150, 80});
    Pass();
    EXPECT_EQ(pressed, std::vector<int>{3});
    // Pressing by text also refuses a row that is entirely clipped, instead of clicking something
    // unseen.
    EXPECT_THROW(rec().Press("row 1"), std::runtime_error);

    // Row 7 (content 140..160) is at screen 190..210; the half above the view's bottom edge at 200
    // is enough for a press.
    rec().Press("row 7");
    Pass();
    EXPECT_EQ(pressed, (std::vector<int>{3, 7}));
}

TEST_F(GuiTest, ScrollingMovesTheViewWithinItsContent) {
    Vec2 scroll{};
    drawer->draw = [&](Gui& g) {
        scroll = g.BeginScrollView({0, 0, 200, 100}, scroll, {0, 0, 200, 400});
        g.Label({0, 0, 200, 20}, "top");
        g.EndScrollView();
    };
    Pass();
    rec().ScrollAt({50, 50}, {30, 120});
    Pass();
    EXPECT_EQ(scroll, (Vec2{0, 120}));  // content no wider than the view: no horizontal scroll
    EXPECT_EQ(Only("top").rect.y, -120);
    rec().ScrollAt({50, 50}, {0, 1000});
    Pass();
    // The furthest offset is content height less view height, 400 - 100 = 300, so 120 + 1000 stops
    // there.
    EXPECT_EQ(scroll, (Vec2{0, 300}));
    rec().ScrollAt({500, 500}, {0, -1000});  // not over the view
    Pass();
    EXPECT_EQ(scroll, (Vec2{0, 300}));
}

TEST_F(GuiTest, WindowContentIsOffsetByTheWindowAndTheWindowHidesWhatIsUnderIt) {
    int behind = 0, inside = 0;
    drawer->draw = [&](Gui& g) {
        if (g.Button({0, 300, 400, 100}, "behind")) ++behind;
        Rect r = g.Window(
            0, {0, 300, 1280, 360},
            [&](int) {
                if (g.Button({10, 30, 100, 40}, "inside")) ++inside;
            },
            "Console");
        EXPECT_EQ(r, (Rect{0, 300, 1280, 360}));
    };
    Pass();
    const auto& button = Only("inside");
    // Coordinates in the callback count from the window's corner: y 30 becomes 300 + 30.
    EXPECT_EQ(button.rect, (Rect{10, 330, 100, 40}));
    EXPECT_EQ(button.windowId, 0);
    EXPECT_EQ(Only("Console").kind, ElementKind::Window);

    rec().PressAt({50, 350});  // inside the window's button
    Pass();
    EXPECT_EQ(inside, 1);
    rec().PressAt({300, 380});  // on the window background, over "behind"
    Pass();
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(inside, 1);
}

TEST_F(GuiTest, ToolbarSelectionFollowsPressedTabs) {
    int selected = 0;
    const std::vector<std::string> tabs{"All", "warning", "Info", "Error", "Debug", "Assert"};
    drawer->draw = [&](Gui& g) { selected = g.Toolbar({0, 20, g.screenWidth(), 20}, selected, tabs); };
    Pass();
    rec().Press("Error");
    Pass();
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(rec().OfKind(ElementKind::Toolbar).at(0).value, 3.0f);
    Pass();
    EXPECT_EQ(selected, 3);  // kept by the caller
    // y 25 is within the bar's 20..40, and x 1 is within the first of the six tabs, "All".
    rec().PressAt({1, 25});
    Pass();
    EXPECT_EQ(selected, 0);
}

TEST_F(GuiTest, TogglePressFlipsTheValueTheCallerPassesBack) {
    bool on = false;
    int changes = 0;
    drawer->draw = [&](Gui& g) {
        bool now = g.Toggle({0, 0, 200, 20}, on, "save to file");
        if (now != on) ++changes;
        on = now;
    };
    Pass();
    rec().Press("save to file");
    Pass();
    EXPECT_TRUE(on);
    // With no press queued the toggle returns the value it was given, so one click flips it once
    // and does not repeat.
    Pass();
    EXPECT_TRUE(on);
    rec().Press("save to file");
    Pass();
    EXPECT_FALSE(on);
    EXPECT_EQ(changes, 2);
}

TEST_F(GuiTest, FontSizesAndColoursAreRecordedAsTheyWereAtEachCall) {
    drawer->draw = [](Gui& g) {
        g.Button({0, 0, 10, 10}, "first");
        // The skin outlives the pass: this applies to buttons drawn from here on, so "second" is
        // 31 already and "first" only in the second pass.
        g.skin().button.fontSize = 31;
        g.SetContentColor(ui::Color::Red());
        g.TextArea({0, 20, 10, 10}, "entry");
        g.SetContentColor(ui::Color::White());
        g.Button({0, 40, 10, 10}, "second");
        g.SetBackgroundColor(ui::Color::Blue());  // left set: the next pass starts white again
    };
    gui().skin().textArea.fontSize = 30;
    Pass();
    EXPECT_EQ(Only("first").fontSize, 14);
    EXPECT_EQ(Only("entry").fontSize, 30);
    EXPECT_EQ(Only("entry").contentColor, ui::Color::Red());
    EXPECT_EQ(Only("second").fontSize, 31);
    EXPECT_EQ(Only("second").contentColor, ui::Color::White());
    Pass();
    EXPECT_EQ(Only("first").fontSize, 31);  // the skin keeps its change
    EXPECT_EQ(Only("first").backgroundColor, ui::Color::White());
}

TEST_F(GuiTest, TextAreaTakesTypedTextAndCutsItToMaxLengthInUtf16Units) {
    std::string text = "short";
    drawer->draw = [&](Gui& g) { text = g.TextArea({0, 0, 300, 100}, text, 5); };
    Pass();
    EXPECT_EQ(text, "short");
    struct Case {
        std::string typed, kept;
    };
    // "😀" is two UTF-16 units and is never split; "错" is one.
    for (const Case& c :
         {Case{"abcdefgh", "abcde"}, Case{"错误错误错误", "错误错误错"}, Case{"abcd😀", "abcd"}, Case{"abc😀", "abc😀"}}) {
        // Nothing of the old text remains in the result, so the cases do not affect each other.
        // "abcd😀" is 4 + 2 = 6 units and loses the emoji whole; "abc😀" is 3 + 2 = 5 and fits.
        rec().TypeAt({10, 10}, c.typed);
        Pass();
        EXPECT_EQ(text, c.kept) << c.typed;
        EXPECT_EQ(rec().elements().at(0).text, c.kept);
    }
}

TEST_F(GuiTest, CallsOutsideAPassAndUnbalancedGroupsAreErrorsNamingTheCall) {
    // No pass is running here, so the call throws instead of drawing, and the message must contain
    // the call's name.
    try {
        gui().Button({0, 0, 1, 1}, "x");
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Button"), std::string::npos) << e.what();
    }
    drawer->draw = [](Gui& g) { g.EndVertical(); };
    // An exception from OnGUI comes out through Step() to the caller of Pass().
    EXPECT_THROW(Pass(), std::logic_error);

    // An OnGUI that leaves a group open: the pass is closed with an error logged.
    std::vector<std::string> errors;
    eng->log().messageReceived.AddListener([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(text);
    });
    drawer->draw = [](Gui& g) {
        g.BeginVertical();
        g.LayoutLabel("open");
    };
    Pass();
    // One error for the whole pass, and no exception this time. Asserted before errors[0] is read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("still open"), std::string::npos) << errors[0];
    // What was drawn inside the unclosed group is still recorded.
    EXPECT_EQ(rec().Find("open")->kind, ElementKind::Label);
}

// The text is on screen, but only as a label. Press looks for something that can be pressed, so it
// fails as if the text were absent, and the message quotes the text asked for.
TEST_F(GuiTest, PressByTextNamesAMissingText) {
    drawer->draw = [](Gui& g) { g.Label({0, 0, 100, 20}, "Clear"); };
    Pass();
    try {
        rec().Press("Clear");  // a label cannot be pressed
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Clear\""), std::string::npos) << e.what();
    }
}
