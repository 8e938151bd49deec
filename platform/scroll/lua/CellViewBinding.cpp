/*
 * Makes cell views usable from scripts, with everything a Component already offers; a script may
 * change the identifier, but it can only read the indices and the active flag.
 */
#include <functional>
#include <memory>

#include "platform/lua/ClassBuilder.h"
#include "platform/scroll/CellView.h"
#include "platform/scroll/Scroller.h"
#include "platform/scroll/lua/ScrollBindings.h"

namespace engine::scroll {

void BindCellView(engine::lua::ClassRegistry& classes) {
    // OnRefresh assigns the single onRefresh function, so a second call replaces the first handler
    // instead of adding one.
    classes.Class<CellView>("CellView")
        .Base<Component>()
        .Field("cellIdentifier", &CellView::cellIdentifier)
        .Field("dataIndex", &CellView::dataIndex, engine::lua::Access::ReadOnly)
        .Field("cellIndex", &CellView::cellIndex, engine::lua::Access::ReadOnly)
        .Field("active", &CellView::active, engine::lua::Access::ReadOnly)
        .Property("scroller", &CellView::scroller)
        .Method("RefreshCellView", [](CellView& c) { c.RefreshCellView(); })
        .Method("OnRefresh",
                [](CellView& c, std::function<void(std::shared_ptr<CellView>)> fn) { c.onRefresh = std::move(fn); });
}

}  // namespace engine::scroll
