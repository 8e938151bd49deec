#pragma once
// What a scroller asks about its data: how many cells, how long each one is along the
// scroll direction, and the cell view that shows a data row (usually one the scroller
// recycled, from Scroller::GetCellView, filled for that row).
#include <memory>

namespace engine::scroll {

class Scroller;
class CellView;

class ScrollerDelegate {
public:
    virtual ~ScrollerDelegate() = default;
    virtual int GetNumberOfCells(Scroller& scroller) = 0;
    virtual float GetCellViewSize(Scroller& scroller, int dataIndex) = 0;
    virtual std::shared_ptr<CellView> GetCellView(Scroller& scroller, int dataIndex, int cellIndex) = 0;
};

}  // namespace engine::scroll
