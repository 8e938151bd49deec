#pragma once
// One row (or column) of a recycling scroll list: a component on the cell's scene object.
// The scroller shows it for one data index at a time and, once it scrolls out of view, keeps
// it hidden for reuse by the next cell that asks for the same identifier.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace engine::scroll {

class Scroller;

class CellView : public Component {
public:
    // Cells of one identifier are interchangeable: a recycled one is reused for any of them.
    std::string cellIdentifier;
    // The data row it shows now, and its place in the list (the same here); -1 while unused.
    int dataIndex = -1;
    int cellIndex = -1;
    // Whether it is shown (false while it waits in the recycled pool).
    bool active = false;
    // Runs on RefreshCellView (the scroller's RefreshActiveCellViews): fill the cell again.
    std::function<void(std::shared_ptr<CellView>)> onRefresh;

    virtual void RefreshCellView();
    // The scroller showing it; null before it is first shown.
    std::shared_ptr<Scroller> scroller() const { return scroller_.lock(); }

    // cellIdentifier
    void ReadFields(const ComponentFields& fields) override;

private:
    friend class Scroller;
    std::weak_ptr<Scroller> scroller_;
};

}  // namespace engine::scroll
