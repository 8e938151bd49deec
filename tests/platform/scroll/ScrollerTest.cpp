/*
 * Drives the scroller directly from C++ and checks which rows are shown, where their cells sit and
 * which callbacks fire. A delegate supplies the row count, the sizes and the cell views; setting
 * it or reloading lays the list out, and each later change of position hides the cells that left
 * the view and reuses them for the rows that came in. Most expected numbers follow from rows of 60
 * units in a view 600 high. Position changes and reloads act at once, while tweens, snapping and
 * queued pointer events need frames to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/scroll/DraggableCellView.h"
#include "tests/platform/scroll/ScrollFixture.h"

using namespace engine;
using namespace engine::scroll;
using testing_support::ScrollTest;

TEST_F(ScrollTest, AThousandRowsPassThroughADozenRecycledCellViews) {
    scroller->SetDelegate(Adapter());
    EXPECT_EQ(scroller->numberOfCells(), 1000);
    // The range is the content less one view: at 59400 the last row touches the bottom edge.
    EXPECT_FLOAT_EQ(scroller->scrollSize(), 60000 - 600);
    EXPECT_EQ(scroller->startDataIndex(), 0);
    EXPECT_EQ(scroller->endDataIndex(), 9);
    ExpectCellsShowTheirRows();
    // Down the whole list in steps that do not divide the row size, then back up.
    for (float p = 0; p <= 59400; p += 37) {
        scroller->SetScrollPosition(p);
        const int first = static_cast<int>(std::floor(p / 60));
        // A row that only touches the lower edge is not shown, hence the ceil and the - 1. At p =
        // 0 the last row is 9; at p = 37 it is ceil(10.62) - 1 = 10, so eleven cells are shown.
        const int last = static_cast<int>(std::ceil((p + 600) / 60)) - 1;
        ASSERT_EQ(scroller->startDataIndex(), first) << "at " << p;
        ASSERT_EQ(scroller->endDataIndex(), last) << "at " << p;
        // ASSERT rather than EXPECT, so that one wrong step ends the test instead of repeating the
        // failure through some 1600 positions.
        ASSERT_EQ(scroller->activeCellViews().size(), static_cast<size_t>(last - first + 1));
        ExpectCellsShowTheirRows();
    }
    // Going up, rows enter at the top instead of the bottom. The steps end at 75, so the check
    // that follows sees a partly scrolled view, not the starting layout.
    for (float p = 59400; p >= 0; p -= 113) scroller->SetScrollPosition(p);
    ExpectCellsShowTheirRows();
    // At most eleven rows are in view at once, so twelve cells must be enough for the whole trip
    // both ways.
    EXPECT_LE(made, 12);
    // Accounts for each cell made: it is either on screen or waiting for reuse.
    EXPECT_EQ(static_cast<size_t>(made), scroller->activeCellViews().size() + scroller->recycledCount());
}

TEST_F(ScrollTest, JumpsPlaceACellPointAtAViewPointWithinTheScrollRange) {
    scroller->SetDelegate(Adapter());
    struct Case {
        int index;
        float scrollerOffset, cellOffset, position;
    };
    // The unclamped target is index * 60 + cellOffset * 60 - scrollerOffset * 600. The second case
    // gives 30000 + 30 - 300 = 29730. The fourth gives 120 - 600 = -480, which is held to 0.
    const Case cases[] = {
        {500, 0, 0, 30000},        // row 500 at the top
        {500, 0.5f, 0.5f, 29730},  // its middle at the view's middle
        {999, 0, 0, 59400},        // the end: no further than the last row at the bottom
        {2, 1, 0, 0},              // before the start: the top
        {5000, 0, 0, 59400},       // past the rows: the last one
    };
    for (const auto& c : cases) {
        scroller->JumpToDataIndex(c.index, c.scrollerOffset, c.cellOffset);
        EXPECT_FLOAT_EQ(scroller->scrollPosition(), c.position) << c.index;
        ExpectCellsShowTheirRows();
    }
    EXPECT_EQ(scroller->endDataIndex(), 999);
    EXPECT_EQ(scroller->GetCellViewAtDataIndex(999)->sceneObject().Name(), "row 999");
}

TEST_F(ScrollTest, AReloadAsksAgainKeepsThePositionInRangeAndReusesTheCells) {
    scroller->SetDelegate(Adapter());
    // 990 * 60 is 59400, so the list stands at its very end and any loss of rows puts the position
    // out of range.
    scroller->JumpToDataIndex(990);
    const int madeBefore = made;
    rows.resize(20);
    rows[15] = "changed";
    // Changing the rows does nothing to the list by itself; the count, sizes and cells are asked
    // for again only by this call.
    scroller->ReloadData();
    EXPECT_EQ(scroller->numberOfCells(), 20);
    // Twenty rows are 1200 units high, which leaves a range of 600.
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 600);  // the new end
    EXPECT_EQ(scroller->startDataIndex(), 10);
    ExpectCellsShowTheirRows();
    EXPECT_EQ(scroller->GetCellViewAtDataIndex(15)->sceneObject().Name(), "changed");
    // The argument is a fraction of the new range: 0.5 of 600 is 300.
    scroller->ReloadData(0.5f);
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 300);
    // Neither reload made a cell, since the ones already there are reused.
    EXPECT_EQ(made, madeBefore);
    rows.clear();
    scroller->ReloadData();
    EXPECT_TRUE(scroller->activeCellViews().empty());
    // An empty list has no first row, which is told as -1 and not as 0.
    EXPECT_EQ(scroller->startDataIndex(), -1);
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 0);
}

TEST_F(ScrollTest, ATweenedJumpTellsTweeningAndScrollingAndEndsOnItsCell) {
    scroller->SetDelegate(Adapter());
    std::vector<std::string> told;
    scroller->tweeningChanged = [&](auto, bool on) { told.push_back(on ? "tweening" : "tweened"); };
    scroller->scrollingChanged = [&](auto, bool on) { told.push_back(on ? "scrolling" : "still"); };
    int scrolledCalls = 0;
    scroller->scrolled = [&](auto, float) { ++scrolledCalls; };
    bool done = false;
    // The jump lasts 0.5 seconds, or 30 frames, and is checked at its middle and at its end.
    scroller->JumpToDataIndex(100, 0, 0, 0.5, tween::Ease::InOutQuad, [&] { done = true; });
    EXPECT_TRUE(scroller->isTweening());
    Frames(15);
    EXPECT_NEAR(scroller->scrollPosition(), 3000, 1);  // half way on a symmetric curve
    Frames(15);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 6000);
    EXPECT_EQ(scroller->startDataIndex(), 100);
    // The list counts as still only once its position has stopped changing, so "still" needs
    // frames after the tween's end.
    Frames(2);
    EXPECT_EQ(told, (std::vector<std::string>{"tweening", "scrolling", "tweened", "still"}));
    // One call for each of the 30 tween frames, and none for the two idle frames after them.
    EXPECT_EQ(scrolledCalls, 30);
    ExpectCellsShowTheirRows();
    // A drag during a jump stops it where it is.
    bool secondDone = false;
    scroller->JumpToDataIndex(200, 0, 0, 1, tween::Ease::Linear, [&] { secondDone = true; });
    Frames(30);
    // Half of the way from 6000 to 12000.
    EXPECT_NEAR(scroller->scrollPosition(), 9000, 1);
    // A negative y moves the list back towards its start, so 9000 becomes 8900. The 30 further
    // frames show that the stopped tween no longer moves it.
    scroller->scrollRect().Drag({0, -100});
    EXPECT_FALSE(scroller->isTweening());
    Frames(30);
    EXPECT_NEAR(scroller->scrollPosition(), 8900, 1);
    // The completion callback belongs to jumps that arrive; an interrupted one does not call it.
    EXPECT_FALSE(secondDone);
    scroller->SetNormalizedScrollPosition(0.5f);
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 29700);
    // Destroying the list ends its jump.
    scroller->JumpToDataIndex(0, 0, 0, 1);
    // The fixture still holds the scroller after its object is destroyed, so it can be asked
    // whether the tween ended.
    Object::Destroy(list);
    Frames(2);
    EXPECT_FALSE(scroller->isTweening());
}

TEST_F(ScrollTest, WhenScrollingStopsSnappingCentresTheCellUnderTheWatchPoint) {
    scroller->snapping = true;
    scroller->snapTweenTime = 0.2;
    scroller->SetDelegate(Adapter());
    std::vector<int> snappedTo;
    // Receives the cell that was snapped to. This list has one cell for each row, so both indices
    // agree.
    scroller->snapped = [&](auto, int cellIndex, int dataIndex, std::shared_ptr<CellView> cell) {
        EXPECT_EQ(cellIndex, dataIndex);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->dataIndex, dataIndex);
        snappedTo.push_back(dataIndex);
    };
    Frames(1);
    scroller->SetScrollPosition(6020);  // the view's middle (6320) is on row 105
    // Snapping waits until the position has stopped changing, so the tween starts some frames
    // after the move and not inside SetScrollPosition.
    Frames(2);
    EXPECT_TRUE(scroller->isTweening());
    // The snap takes 0.2 seconds, or 12 frames; the others are slack.
    Frames(20);
    // 105 * 60 + 30 - 300 = 6030.
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 6030);  // row 105's middle at the view's middle
    EXPECT_EQ(snappedTo, (std::vector<int>{105}));
    Frames(10);
    // The snap moves the list too, and its own stop must not set off another snap.
    EXPECT_EQ(snappedTo.size(), 1u);
}

TEST_F(ScrollTest, DraggingTheViewRecyclesLikeSettingThePosition) {
    scroller->SetDelegate(Adapter());
    std::vector<std::pair<int, bool>> visibility;
    // The cell is reported while it still knows its row, so the listener can tell which row was
    // hidden as well as which was shown.
    scroller->cellViewVisibilityChanged = [&](std::shared_ptr<CellView> c) {
        visibility.push_back({c->dataIndex, c->active});
    };
    // 130 / 60 is 2.17, so rows 0 and 1 leave entirely. The view now ends at 730, inside row 12.
    // Hidden cells are reported before shown ones, both in row order.
    scroller->scrollRect().Drag({0, 130});  // the content follows the pointer up
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), 130);
    EXPECT_EQ(scroller->startDataIndex(), 2);
    EXPECT_EQ(scroller->endDataIndex(), 12);
    ExpectCellsShowTheirRows();
    // Rows 0 and 1 hidden, 10 to 12 shown.
    EXPECT_EQ(visibility,
              (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {10, true}, {11, true}, {12, true}}));
}

TEST_F(ScrollTest, ADraggedCellAsksToBeDeletedPastHalfItsWidthElseSpringsBack) {
    scroller->SetDelegate(Adapter<DraggableCellView>());
    std::vector<float> drags;
    std::vector<int> deleted;
    // The reported offset is the total since the drag began, not the last step: moves of 60 and 40
    // are told as 60 and 100.
    scroller->cellViewDragged = [&](auto, float offset) { drags.push_back(offset); };
    scroller->cellViewDeleted = [&](auto, int dataIndex) { deleted.push_back(dataIndex); };
    auto cell = std::dynamic_pointer_cast<DraggableCellView>(scroller->GetCellViewAtDataIndex(3));
    ASSERT_TRUE(cell);
    auto rt = cell->sceneObject().GetComponent<ui::RectTransform>();
    cell->BeginDrag();
    cell->Drag(60);
    cell->Drag(40);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100);
    cell->EndDrag();
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0);  // 100 of 300: back in place
    cell->BeginDrag();
    cell->Drag(-160);
    // Half of the 300-unit width is 150, so 160 is far enough, and a drag to the left counts like
    // one to the right.
    cell->EndDrag();
    // The spring back to 0 is not reported, and the second drag counts from 0 again.
    EXPECT_EQ(drags, (std::vector<float>{60, 100, -160}));
    EXPECT_EQ(deleted, (std::vector<int>{3}));
    // The script removes the row and reloads: the next row moves up into the cell.
    rows.erase(rows.begin() + 3);
    // The scroller only asks for the deletion. Until the owner removes the row and reloads, the
    // list still holds it.
    scroller->ReloadData();
    EXPECT_EQ(scroller->GetCellViewAtDataIndex(3)->sceneObject().Name(), "row 4");
    // A reused cell must not keep the sideways offset of the drag that deleted its row.
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0);
}

TEST_F(ScrollTest, ScriptAnswersAreChecked) {
    // The adapter's lambdas capture count and size by reference, so later changes reach the list
    // at the next reload.
    int count = 5;
    float size = std::numeric_limits<float>::quiet_NaN();
    auto adapter = std::make_shared<ScrollerAdapter>([&](auto) { return count; }, [&](auto, int) { return size; },
                                                     [](auto, int, int) { return nullptr; });
    scroller->SetDelegate(adapter);
    EXPECT_EQ(scroller->numberOfCells(), 5);
    EXPECT_FLOAT_EQ(scroller->scrollSize(), 0);        // sizes that are not numbers count as 0
    EXPECT_TRUE(scroller->activeCellViews().empty());  // no cell views: the rows stay empty
    count = -4;
    scroller->ReloadData();
    // A negative count is taken as an empty list.
    EXPECT_EQ(scroller->numberOfCells(), 0);
    std::vector<std::string> warnings;
    // The listener is added after the first two layouts, so the single warning expected below
    // comes from the oversized count.
    eng->log().messageReceived.AddListener([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Warning) warnings.push_back(text);
    });
    count = Scroller::kMaxCells + 1;
    size = -3;
    scroller->ReloadData();
    // The list keeps the largest count it allows and goes on working, while the warning quotes the
    // count that was asked for.
    EXPECT_EQ(scroller->numberOfCells(), Scroller::kMaxCells);
    // ASSERT guards the access to warnings[0] that follows.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("1000001 cells"), std::string::npos) << warnings[0];
}

TEST_F(ScrollTest, ADelegateThatReloadsWhileCellsAreShownGetsItsReloadAfterwards) {
    bool shrunk = false;
    auto inner = Adapter();
    auto adapter = std::make_shared<ScrollerAdapter>(
        [this](auto) { return static_cast<int>(rows.size()); }, [](auto, int) { return 60.0f; },
        [&, inner](std::shared_ptr<Scroller> s, int dataIndex, int cellIndex) {
            auto cell = inner->GetCellView(*s, dataIndex, cellIndex);
            // The flag limits this to one reload. Without it, each new layout would reach row 2
            // and ask for yet another.
            if (dataIndex == 2 && !shrunk) {  // the data changes under the list
                shrunk = true;
                rows.resize(3);
                // Called from inside the layout that is asking for this cell. The list has to put
                // the reload off until that layout is done, since restarting here would change the
                // cells it is working on.
                s->ReloadData();
            }
            return cell;
        });
    scroller->SetDelegate(adapter);
    // No frame is run before this check, so the postponed reload must have happened before
    // SetDelegate returned.
    EXPECT_EQ(scroller->numberOfCells(), 3);
    EXPECT_EQ(scroller->endDataIndex(), 2);
    ExpectCellsShowTheirRows();
}

TEST_F(ScrollTest, AHorizontalListLaysCellsOutLeftToRight) {
    scroller->direction = Scroller::Direction::Horizontal;
    scroller->spacing = 10;
    scroller->paddingStart = 5;
    scroller->SetDelegate(Adapter(90));  // the view is 300 wide: 5 + 90 + 10 + 90 + 10 + 90 ...
    // Row i starts at 5 + 100 * i. Row 2 covers 205 to 295 and fits; row 3 would start at 305,
    // past the view.
    EXPECT_EQ(scroller->endDataIndex(), 2);
    auto second = scroller->GetCellViewAtDataIndex(1)->sceneObject().GetComponent<ui::RectTransform>();
    EXPECT_FLOAT_EQ(second->anchoredPosition.x, 105);
    EXPECT_FLOAT_EQ(second->size().x, 90);
    // Across the scrolling direction a cell fills the view, whatever size the delegate gives.
    EXPECT_FLOAT_EQ(second->size().y, 600);
    scroller->SetScrollPosition(205);
    // Row 1 ends at 195 and row 2 starts at 205, so only the gap between them has been passed and
    // row 2 comes first.
    EXPECT_EQ(scroller->startDataIndex(), 2);
    EXPECT_FLOAT_EQ(scroller->content().anchoredPosition.x, -205);
    // Turned upright and reloaded: the same cells, now top to bottom.
    scroller->direction = Scroller::Direction::Vertical;
    // A new direction is applied by a reload. The 0 also sends the list back to its start, since
    // 205 was a sideways position.
    scroller->ReloadData(0.0f);
    // Row 5 covers 505 to 595 and row 6 would start at 605.
    EXPECT_EQ(scroller->endDataIndex(), 5);  // 5 + 90 + 10 + ... reaches 600 in row 5
    EXPECT_FLOAT_EQ(scroller->content().size().x, 300);
    auto row1 = scroller->GetCellViewAtDataIndex(1)->sceneObject().GetComponent<ui::RectTransform>();
    EXPECT_FLOAT_EQ(row1->anchoredPosition.y, -105);
    // The reused cell swaps its axes: 300 is now the view's width, where its width used to be the
    // row size of 90.
    EXPECT_FLOAT_EQ(row1->size().x, 300);
}

TEST_F(ScrollTest, PointerDragsAcrossACellDragItAndDragsAlongItScrollTheList) {
    // The list under a canvas, with cells that catch pointer rays.
    auto canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>();
    // Pointer events find their target through a canvas, which the fixture's list does not have by
    // default.
    list->SetParent(canvas.get());
    auto adapter = std::make_shared<ScrollerAdapter>(
        [this](auto) { return static_cast<int>(rows.size()); }, [](auto, int) { return 60.0f; },
        [this](std::shared_ptr<Scroller> s, int dataIndex, int) {
            auto cell = s->GetCellView("row", []() -> std::shared_ptr<CellView> {
                auto o = SceneObject::Create("cell");
                // The Image gives the cell a graphic that the pointer can hit; the bare cells of
                // the fixture's adapter have none.
                o->AddComponent<ui::Image>();
                return o->AddComponent<DraggableCellView>();
            });
            cell->sceneObject().SetName(rows[static_cast<size_t>(dataIndex)]);
            return cell;
        });
    scroller->SetDelegate(adapter);
    std::vector<int> deleted;
    scroller->cellViewDeleted = [&](auto, int dataIndex) { deleted.push_back(dataIndex); };
    // Queues the press, the moves and the release together and runs one frame, so the whole
    // gesture is handled in order within it. The release is at the last move, so moves must not be
    // empty.
    auto drag = [&](Vec2 from, std::vector<Vec2> moves) {
        eng->input().QueuePointer({PointerEvent::Type::Down, from, {}, 0});
        for (auto m : moves) eng->input().QueuePointer({PointerEvent::Type::Move, m, {}, 0});
        eng->input().QueuePointer({PointerEvent::Type::Up, moves.back(), {}, 0});
        Frames(1);
    };
    auto centreOf = [&](int dataIndex) {
        return scroller->GetCellViewAtDataIndex(dataIndex)
            ->sceneObject()
            .GetComponent<ui::RectTransform>()
            ->ScreenRect()
            .center();
    };
    Frames(1);  // the canvas and its graphics wake up
    const Vec2 c3 = centreOf(3);
    // The first move is 100 across and 4 up, which makes this a drag of the cell. Its total of 170
    // is past the 150 that deletes.
    drag(c3, {{c3.x + 100, c3.y + 4}, {c3.x + 170, c3.y + 6}});  // across, past half the width
    EXPECT_EQ(deleted, (std::vector<int>{3}));
    const Vec2 c5 = centreOf(5);
    // Here the first move is mostly upwards, so the list takes the drag although it began on a
    // draggable cell. 120 units up scroll it by 120.
    drag(c5, {{c5.x + 3, c5.y + 60}, {c5.x + 4, c5.y + 120}});  // along: the list follows
    EXPECT_NEAR(scroller->scrollPosition(), 120, 0.01);
    // Still only the deletion from the first gesture: the few units sideways did not reach the
    // cell as a drag that deletes.
    EXPECT_EQ(deleted.size(), 1u);
    ExpectCellsShowTheirRows();
}
