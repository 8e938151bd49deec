#pragma once
// A scroller delegate that answers with three functions given to its constructor (the
// scripts give three Lua functions):
//
//   auto adapter = std::make_shared<ScrollerAdapter>(
//       [&](auto) { return int(rows.size()); },                   // number of cells
//       [](auto, int) { return 60.0f; },                           // size of cell i
//       [&](auto s, int i, int) { auto c = s->GetCellView("row", makeRow); fill(*c, rows[i]); return c; });
//   scroller->SetDelegate(adapter);
//
// An empty function answers 0 cells, size 0 and no cell view.
#include <functional>
#include <memory>

#include "platform/scroll/ScrollerDelegate.h"

namespace engine::scroll {

class ScrollerAdapter : public ScrollerDelegate {
public:
    using CountFn = std::function<int(std::shared_ptr<Scroller>)>;
    using SizeFn = std::function<float(std::shared_ptr<Scroller>, int dataIndex)>;
    using CellFn = std::function<std::shared_ptr<CellView>(std::shared_ptr<Scroller>, int dataIndex, int cellIndex)>;

    ScrollerAdapter(CountFn numberOfCells, SizeFn cellSize, CellFn cellView)
        : count_(std::move(numberOfCells)), size_(std::move(cellSize)), cell_(std::move(cellView)) {}

    int GetNumberOfCells(Scroller& scroller) override;
    float GetCellViewSize(Scroller& scroller, int dataIndex) override;
    std::shared_ptr<CellView> GetCellView(Scroller& scroller, int dataIndex, int cellIndex) override;

private:
    CountFn count_;
    SizeFn size_;
    CellFn cell_;
};

}  // namespace engine::scroll
