/*
 * Passes a cell to its onRefresh callback on request, and reads its identifier, keeping the
 * present one when absent.
 */
#include "platform/scroll/CellView.h"

#include "platform/engine/ComponentFields.h"

namespace engine::scroll {

void CellView::RefreshCellView() {
    if (onRefresh) onRefresh(std::static_pointer_cast<CellView>(shared_from_this()));
}

void CellView::ReadFields(const ComponentFields& f) {
    cellIdentifier = f.Get<std::string>("cellIdentifier", cellIdentifier);
}

}  // namespace engine::scroll
