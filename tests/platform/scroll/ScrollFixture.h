#pragma once
// A vertical list 300 x 600 units on a manual-clock engine, over rows the test owns. Cells are
// counted as they are made and show their row in their object's name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/scroll/CellView.h"
#include "platform/scroll/Scroller.h"
#include "platform/scroll/ScrollerAdapter.h"
#include "tests/platform/engine/core/EngineFixture.h"

namespace testing_support {

class ScrollTest : public EngineTest {
protected:
    ScrollTest() {
        list = engine::SceneObject::Create("List");
        auto rt = list->AddComponent<engine::ui::RectTransform>();
        rt->sizeDelta = {300, 600};
        scroller = list->AddComponent<engine::scroll::Scroller>();
        for (int i = 0; i < 1000; ++i) rows.push_back("row " + std::to_string(i));
    }
    // Rows of `rowSize` units; cells of `Cell` made on demand (or recycled).
    template <class Cell = engine::scroll::CellView>
    std::shared_ptr<engine::scroll::ScrollerAdapter> Adapter(float rowSize = 60) {
        return std::make_shared<engine::scroll::ScrollerAdapter>(
            [this](auto) { return static_cast<int>(rows.size()); }, [rowSize](auto, int) { return rowSize; },
            [this](std::shared_ptr<engine::scroll::Scroller> s, int dataIndex, int) {
                auto cell = s->GetCellView("row", [this]() -> std::shared_ptr<engine::scroll::CellView> {
                    ++made;
                    return engine::SceneObject::Create("cell")->AddComponent<Cell>();
                });
                cell->sceneObject().SetName(rows[static_cast<size_t>(dataIndex)]);
                return cell;
            });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(1.0 / 60);
    }
    // Every shown cell holds its own row and sits at its place in the content.
    void ExpectCellsShowTheirRows() {
        for (auto& c : scroller->activeCellViews()) {
            ASSERT_GE(c->dataIndex, 0);
            EXPECT_EQ(c->sceneObject().Name(), rows[static_cast<size_t>(c->dataIndex)]);
            EXPECT_TRUE(c->sceneObject().activeSelf());
            auto rt = c->sceneObject().GetComponent<engine::ui::RectTransform>();
            EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -scroller->CellPosition(c->dataIndex));
        }
    }

    std::shared_ptr<engine::SceneObject> list;
    std::shared_ptr<engine::scroll::Scroller> scroller;
    std::vector<std::string> rows;
    int made = 0;
};

}  // namespace testing_support
