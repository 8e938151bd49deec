#include "platform/scroll/DraggableCellView.h"

#include <cmath>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/scroll/Scroller.h"

namespace engine::scroll {

void DraggableCellView::BeginDrag() {
    if (active) dragging_ = true;
}

void DraggableCellView::Drag(float delta) {
    if (!dragging_ || !std::isfinite(delta)) return;
    SetOffset(offset_ + delta);
    auto s = scroller();
    if (s && s->cellViewDragged) s->cellViewDragged(std::static_pointer_cast<CellView>(shared_from_this()), offset_);
}

void DraggableCellView::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    auto s = scroller();
    const float cross = CrossSize();
    if (s && s->cellViewDeleted && cross > 0 && std::fabs(offset_) >= deleteDistance * cross) {
        s->cellViewDeleted(std::static_pointer_cast<CellView>(shared_from_this()), dataIndex);
        return;
    }
    SetOffset(0);
}

void DraggableCellView::SetOffset(float offset) {
    offset_ = offset;
    auto rt = sceneObject().GetComponent<ui::RectTransform>();
    auto s = scroller();
    if (!rt || !s) return;
    if (s->direction == Scroller::Direction::Vertical)
        rt->anchoredPosition.x = offset;
    else
        rt->anchoredPosition.y = offset;
}

float DraggableCellView::CrossSize() const {
    auto rt = sceneObject().GetComponent<ui::RectTransform>();
    auto s = scroller();
    if (!rt || !s) return 0;
    return s->direction == Scroller::Direction::Vertical ? rt->size().x : rt->size().y;
}

void DraggableCellView::ReadFields(const ComponentFields& f) {
    CellView::ReadFields(f);
    deleteDistance = f.Get<float>("deleteDistance", deleteDistance);
}

}  // namespace engine::scroll
