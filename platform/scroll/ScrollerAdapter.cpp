/*
 * Forwards each question a scroller asks its delegate to the matching stored function, or answers
 * with zero or null when that function is empty.
 */
#include "platform/scroll/ScrollerAdapter.h"

#include "platform/scroll/Scroller.h"

namespace engine::scroll {

namespace {
// shared_from_this hands back a pointer to a base type, hence the cast; the scroller must already
// be owned by a shared_ptr.
std::shared_ptr<Scroller> RefOf(Scroller& s) { return std::static_pointer_cast<Scroller>(s.shared_from_this()); }
}  // namespace

int ScrollerAdapter::GetNumberOfCells(Scroller& scroller) { return count_ ? count_(RefOf(scroller)) : 0; }

float ScrollerAdapter::GetCellViewSize(Scroller& scroller, int dataIndex) {
    return size_ ? size_(RefOf(scroller), dataIndex) : 0;
}

std::shared_ptr<CellView> ScrollerAdapter::GetCellView(Scroller& scroller, int dataIndex, int cellIndex) {
    return cell_ ? cell_(RefOf(scroller), dataIndex, cellIndex) : nullptr;
}

}  // namespace engine::scroll
