/*
 * Moves a cell across its list and, on release, either reports it as deleted or puts it back.
 * OnBeginDrag first sorts a pointer drag by direction: along the list, its moves go on to the
 * scroll view; across it, they feed BeginDrag, Drag and EndDrag, which can also be called
 * directly.
 */
#include "platform/scroll/DraggableCellView.h"

#include <cmath>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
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
    // A width of 300 with deleteDistance 0.5 deletes from 150 units on, to either side. A cell
    // reported as deleted keeps its offset until the scroller places it again.
    if (s && s->cellViewDeleted && cross > 0 && std::fabs(offset_) >= deleteDistance * cross) {
        s->cellViewDeleted(std::static_pointer_cast<CellView>(shared_from_this()), dataIndex);
        return;
    }
    SetOffset(0);
}

bool DraggableCellView::Vertical() const {
    auto s = scroller();
    return !s || s->direction == Scroller::Direction::Vertical;
}

void DraggableCellView::OnBeginDrag(const ui::PointerEventData& data) {
    const Vec2 moved{data.position.x - data.pressPosition.x, data.position.y - data.pressPosition.y};
    const float across = std::fabs(Vertical() ? moved.x : moved.y);
    const float along = std::fabs(Vertical() ? moved.y : moved.x);
    // For a press at (100, 100) and a move to (120, 105) with a last delta of (5, 1), a vertical
    // list sees 20 across and 5 along: the cell moves 15 here and 5 in OnDrag.
    scrollingList_ = along >= across;
    if (!scrollingList_) {
        BeginDrag();
        // The engine passes this move to OnDrag next: take the way up to it here.
        Drag(Vertical() ? moved.x - data.delta.x : moved.y - data.delta.y);
    }
}

void DraggableCellView::OnDrag(const ui::PointerEventData& data) {
    if (scrollingList_) {
        if (auto s = scroller(); s && s->IsAlive()) s->scrollRect().OnDrag(data);
        return;
    }
    Drag(Vertical() ? data.delta.x : data.delta.y);
}

void DraggableCellView::OnEndDrag(const ui::PointerEventData&) {
    if (!scrollingList_) EndDrag();
    scrollingList_ = false;
}

void DraggableCellView::SetOffset(float offset) {
    // The offset is kept even when there is no scroller or rectangle to move.
    offset_ = offset;
    auto rt = sceneObject().GetComponent<ui::RectTransform>();
    auto s = scroller();
    if (!rt || !s) return;
    if (Vertical())
        rt->anchoredPosition.x = offset;
    else
        rt->anchoredPosition.y = offset;
}

float DraggableCellView::CrossSize() const {
    auto rt = sceneObject().GetComponent<ui::RectTransform>();
    auto s = scroller();
    if (!rt || !s) return 0;
    return Vertical() ? rt->size().x : rt->size().y;
}

void DraggableCellView::ReadFields(const ComponentFields& f) {
    CellView::ReadFields(f);
    deleteDistance = f.Get<float>("deleteDistance", deleteDistance);
}

}  // namespace engine::scroll
