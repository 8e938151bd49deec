// The page view and the grid sizer on a manual clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/ui/WidgetFixture.h"
#include "ui/PageView.h"
#include "ui/PageViewAutoSize.h"

using engine::LogType;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;

namespace {

constexpr const char* kNoSuchPage = "页码不存在";

// A 200-wide view over content of `pages` pages of 200 each: pages at 0, 1/3, 2/3, 1 for four.
class PageViewTest : public testing_support::WidgetTest {
protected:
    std::shared_ptr<PageView> Make(int pages) {
        auto view = Element("View", {100, 100, 200, 100});
        auto content = Element("Content", {0, 0, 200.f * pages, 100}, view.get());
        for (int i = 0; i < pages; ++i) Element("Page" + std::to_string(i), {200.f * i, 0, 200, 100}, content.get());
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content->GetComponent<RectTransform>();
        auto pv = view->AddComponent<PageView>();
        pv->content = scroll->content;
        pv->OnPageChanged = [this](int i) { changes.push_back(i); };
        Frame();
        return pv;
    }
    float Position() const { return scroll->horizontalNormalizedPosition(); }
    std::shared_ptr<ScrollRect> scroll;
    std::vector<int> changes;
};

TEST_F(PageViewTest, PagesSitAtTheirShareOfTheScrollableWidthAndPageToJumpsAndAnnouncesOnlyAChange) {
    auto pv = Make(4);
    ASSERT_EQ(pv->rect, scroll);
    ASSERT_EQ(pv->posList.size(), 4u);
    EXPECT_FLOAT_EQ(pv->posList[1], 1.f / 3);
    EXPECT_FLOAT_EQ(pv->posList[3], 1.f);
    EXPECT_EQ(pv->currentPageIndex, -1);

    pv->pageTo(2);
    EXPECT_FLOAT_EQ(Position(), 2.f / 3);
    pv->pageTo(2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(pv->currentPageIndex, 2);
    pv->pageTo(4);
    pv->pageTo(-1);
    EXPECT_EQ(Count(LogType::Warning, kNoSuchPage), 2);
    EXPECT_EQ(pv->currentPageIndex, 2);
}

TEST_F(PageViewTest, AnimPageToIsIgnoredDuringAnAnimatedChangeWhilePageToIsNot) {
    auto pv = Make(4);
    pv->AnimPageTo(3);
    EXPECT_TRUE(pv->autoMove);
    EXPECT_EQ(pv->currentPageIndex, -1);  // changes when the movement ends
    Frame();
    const float moving = Position();
    EXPECT_GT(moving, 0.f);
    EXPECT_LT(moving, 1.f);

    pv->AnimPageTo(1);  // ignored
    EXPECT_EQ(pv->autoMovePage, 3);
    EXPECT_FLOAT_EQ(pv->targethorizontal, 1.f);
    pv->pageTo(0);  // not ignored
    EXPECT_EQ(pv->currentPageIndex, 0);
    EXPECT_EQ(changes, std::vector<int>{0});

    // smooting 4: the movement ends 0.25 s after it began (15 frames of 1/60 s), at the page.
    Frames(13);
    EXPECT_TRUE(pv->autoMove);
    Frame();
    EXPECT_FALSE(pv->autoMove);
    EXPECT_FLOAT_EQ(Position(), 1.f);
    EXPECT_EQ(pv->currentPageIndex, 3);
    EXPECT_EQ(changes, (std::vector<int>{0, 3}));
    pv->AnimPageTo(7);
    EXPECT_FALSE(pv->autoMove);
    EXPECT_EQ(Count(LogType::Warning, kNoSuchPage), 1);
}

TEST_F(PageViewTest, AReleasePicksTheNearestPageToThePositionCarriedOnBySensitivity) {
    struct Case {
        float sensitivity, start, release;
        int page;
    };
    // Sensitivity 0: the release position alone (0.45 is nearest to page 1 at 1/3). With 1 the
    // drag from 0 carries 0.45 on to 0.9 (page 3); a drag back from 0.9 to 0.6 carries on to 0.3.
    for (const Case& c : std::vector<Case>{{0, 0, 0.45f, 1},
                                           {0, 0.9f, 0.55f, 2},
                                           {1, 0, 0.45f, 3},
                                           {1, 0.9f, 0.6f, 1},
                                           {5, 0.2f, 0.8f, 3},
                                           {5, 0.8f, 0.2f, 0}}) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity << " from " << c.start << " to "
                                        << c.release);
        auto pv = Make(4);
        pv->sensitivity = c.sensitivity;
        scroll->SetHorizontalNormalizedPosition(c.start);
        pv->OnBeginDrag({});
        EXPECT_TRUE(pv->isDrag);
        scroll->SetHorizontalNormalizedPosition(c.release);
        Frame();  // a drag in progress does not move the view
        EXPECT_FLOAT_EQ(Position(), c.release);
        pv->OnEndDrag({});
        EXPECT_FALSE(pv->isDrag);
        EXPECT_EQ(pv->currentPageIndex, c.page);
        EXPECT_EQ(changes, std::vector<int>{c.page});
        // "index" with the running choice after each page compared, then the final one.
        EXPECT_EQ(Count(LogType::Log, "index " + std::to_string(c.page)), c.page == 0 ? 4 : 5 - c.page);
        Frames(15);  // settles on the page and stops
        EXPECT_FLOAT_EQ(Position(), pv->posList[static_cast<size_t>(c.page)]);
        EXPECT_TRUE(pv->stopMove);
        engine::Object::Destroy(pv->sceneObjectRef());
        changes.clear();
        lines.clear();
    }
}

TEST_F(PageViewTest, APointerDragScrollsTheViewAndItsReleaseSettlesOnTheNearestPage) {
    auto pv = Make(4);
    // Something to press: an image on a page (the view at 100..300 x 100..200 on the screen).
    auto first = scroll->content->sceneObject().children()[0];
    first->AddComponent<engine::ui::Image>();
    Frame();
    using engine::PointerEvent;
    auto pointer = [&](PointerEvent::Type type, float x) { eng->input().QueuePointer({type, {x, 150}, {}, 0}); };
    pointer(PointerEvent::Type::Down, 280);
    pointer(PointerEvent::Type::Move, 270);
    pointer(PointerEvent::Type::Move, 130);  // 150 units to the left: a quarter of the 600 that scroll
    Frame();
    EXPECT_TRUE(pv->isDrag);
    EXPECT_NEAR(Position(), 0.25f, 1e-4);
    pointer(PointerEvent::Type::Up, 130);
    Frame();
    EXPECT_FALSE(pv->isDrag);
    EXPECT_EQ(pv->currentPageIndex, 1);  // 1/3 is nearest to 0.25
    Frames(15);
    EXPECT_FLOAT_EQ(Position(), 1.f / 3);
}

TEST_F(PageViewTest, TiesGoToTheLowerPageAndDragsAreIgnoredDuringAnAnimatedChange) {
    auto pv = Make(2);  // pages at 0 and 1
    scroll->SetHorizontalNormalizedPosition(0.25f);
    pv->OnBeginDrag({});
    scroll->SetHorizontalNormalizedPosition(0.5f);
    pv->OnEndDrag({});
    EXPECT_EQ(pv->currentPageIndex, 0);

    Frames(20);
    pv->AnimPageTo(1);
    pv->OnBeginDrag({});
    EXPECT_FALSE(pv->isDrag);
    pv->OnEndDrag({});
    EXPECT_EQ(pv->currentPageIndex, 0);
    Frames(15);
    EXPECT_EQ(pv->currentPageIndex, 1);
}

TEST_F(PageViewTest, WithoutPagesOrWithContentNoWiderThanTheViewEveryPageIsAtTheStart) {
    auto empty = Make(0);
    EXPECT_TRUE(empty->posList.empty());
    empty->pageTo(0);
    empty->AnimPageTo(0);
    empty->OnBeginDrag({});
    empty->OnEndDrag({});
    EXPECT_EQ(Count(LogType::Warning, kNoSuchPage), 3);
    EXPECT_FALSE(empty->isDrag);
    engine::Object::Destroy(empty->sceneObjectRef());

    auto one = Make(1);
    EXPECT_EQ(one->posList, std::vector<float>{0.f});
}

using GridSizerTest = testing_support::WidgetTest;

TEST_F(GridSizerTest, TheGridSizerSizesTheContentToItsCellsAndLogsTheWidth) {
    auto view = Element("Grid", {0, 0, 600, 400});
    auto content = Element("Content", {0, 0, 10, 10}, view.get());
    auto sizer = view->AddComponent<PageViewAutoSize>();
    sizer->content = content->GetComponent<RectTransform>();
    sizer->offsetX = 10;
    sizer->offsetY = 5.5f;
    sizer->ReferesAutoSize();  // one cell of 170 x 170 by default
    EXPECT_EQ(sizer->content->size(), (engine::Vec2{170, 170}));
    sizer->SetXY(3, 2);
    sizer->ReferesAutoSize();
    EXPECT_EQ(sizer->content->size(), (engine::Vec2{530, 345.5f}));
    EXPECT_EQ(Count(LogType::Log, "tempWidth170"), 1);
    EXPECT_EQ(Count(LogType::Log, "tempWidth530"), 1);
}

}  // namespace
