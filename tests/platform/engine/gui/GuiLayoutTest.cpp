/*
 * Checks where the automatic layout puts elements when the caller gives no rectangle. A test
 * stores a draw function in the drawer, runs one Pass(), and reads the recorded rectangles back by
 * text or by kind. Expected positions are built from the skin's spacing, padding and title height
 * and from measured text, so they follow the skin's numbers. Input queued on the recorder takes
 * effect in the following Pass().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/engine/gui/GuiFixture.h"

using namespace engine;
using namespace engine::gui;
using testing_support::GuiTest;

TEST_F(GuiTest, VerticalGroupStacksElementsAtTheirHeightsAndTheGroupWidth) {
    drawer->draw = [](Gui& g) {
        g.BeginVertical(LayoutOptions::Size(400, 50));
        g.LayoutToggle(false, "file");
        g.LayoutToggle(true, "console");
        g.EndVertical();
        g.LayoutToolbar(0, {"All", "ResMgr"}, LayoutOptions::Size(300, 20));
        g.LayoutLabel("below", LayoutOptions::Height(30));
    };
    Pass();
    const float gap = gui().skin().layoutSpacing;
    const GuiStyle& toggle = gui().skin().toggle;
    // One height serves both toggles: each is a single line in the same font size, padded above
    // and below.
    const float toggleHeight = rec().MeasureText("file", toggle.fontSize).y + 2 * toggle.padding;

    EXPECT_EQ(Only("file").rect, (Rect{0, 0, 400, toggleHeight}));
    EXPECT_EQ(Only("console").rect, (Rect{0, toggleHeight + gap, 400, toggleHeight}));
    // The group reserves its fixed height; what follows starts below it.
    EXPECT_EQ(rec().OfKind(ElementKind::Toolbar).at(0).rect, (Rect{0, 50 + gap, 300, 20}));
    // With only a height given, the label takes the whole screen width. Its top is the 50 of the
    // group plus the 20 of the toolbar, with a gap after each.
    EXPECT_EQ(Only("below").rect, (Rect{0, 50 + gap + 20 + gap, gui().screenWidth(), 30}));
}

TEST_F(GuiTest, HorizontalGroupPlacesElementsSideBySideThenTheParentContinuesBelow) {
    drawer->draw = [](Gui& g) {
        g.BeginHorizontal();
        g.LayoutButton("Clear", LayoutOptions::Size(200, 100));
        g.LayoutButton("Close", LayoutOptions::Size(200, 100));
        g.LayoutButton("note");
        g.EndHorizontal();
        g.LayoutLabel("next");
    };
    Pass();
    const float gap = gui().skin().layoutSpacing;
    const GuiStyle& button = gui().skin().button;
    Vec2 note = rec().MeasureText("note", button.fontSize);

    EXPECT_EQ(Only("Clear").rect, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(Only("Close").rect, (Rect{200 + gap, 0, 200, 100}));
    // Without options a button is as large as its text plus padding on both sides; two 200-wide
    // buttons and two gaps lie to its left.
    EXPECT_EQ(Only("note").rect, (Rect{400 + 2 * gap, 0, note.x + 2 * button.padding, note.y + 2 * button.padding}));
    EXPECT_EQ(Only("next").rect.y, 100 + gap);  // the row is as high as its tallest element
}

TEST_F(GuiTest, LayoutInsideAWindowStartsBelowTheTitleAndAScrollViewFillsTheRest) {
    Vec2 scroll{};
    int cleared = 0;
    drawer->draw = [&](Gui& g) {
        g.Window(
            0, {0, 300, 1280, 360},
            [&](int) {
                g.BeginHorizontal();
                if (g.LayoutButton("Clear", LayoutOptions::Size(200, 100))) ++cleared;
                g.EndHorizontal();
                scroll = g.LayoutBeginScrollView(scroll);
                for (int i = 0; i < 20; ++i) g.LayoutTextArea("entry " + std::to_string(i), 500);
                g.EndScrollView();
            },
            "Console");
    };
    Pass();
    const GuiSkin& skin = gui().skin();
    const float pad = skin.windowPadding, title = skin.windowTitleHeight, gap = skin.layoutSpacing;
    EXPECT_EQ(Only("Clear").rect, (Rect{pad, 300 + title, 200, 100}));

    auto view = rec().OfKind(ElementKind::ScrollView).at(0);
    Rect expectedView{pad, 300 + title + 100 + gap, 1280 - 2 * pad, 0};
    // The view is given no size, so it takes what is left: the window ends at 660, less its
    // padding, minus the view's top.
    expectedView.h = (300 + 360 - pad) - expectedView.y;  // down to the window's inner bottom
    EXPECT_EQ(view.rect, expectedView);
    EXPECT_EQ(Only("entry 0").rect.y, expectedView.y);
    EXPECT_EQ(Only("entry 0").rect.w, expectedView.w);
    EXPECT_EQ(Only("entry 0").depth, 2);  // in the scroll view, in the window

    // The entries (20 of them) are taller than the view: scrolling far goes to the content's end.
    const float entryStep = Only("entry 1").rect.y - Only("entry 0").rect.y;
    // Each step holds an entry and the gap after it, so 20 steps count one gap too many: the last
    // entry has none below it.
    const float content = 20 * entryStep - gap;
    rec().ScrollAt(view.rect.center(), {0, 100000});
    Pass();
    EXPECT_FLOAT_EQ(scroll.y, content - expectedView.h);

    rec().Press("Clear");
    Pass();
    EXPECT_EQ(cleared, 1);
}

// ResetLayout puts the layout position back at the top, so the second label lies over the first
// instead of below it.
TEST_F(GuiTest, EachDrawerCanRestartLayoutAtTheTopLeft) {
    drawer->draw = [](Gui& g) {
        g.LayoutLabel("first");
        g.ResetLayout();
        g.LayoutLabel("second");
    };
    Pass();
    EXPECT_EQ(Only("first").rect.y, 0);
    EXPECT_EQ(Only("second").rect.y, 0);
}
