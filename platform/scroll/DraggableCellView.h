#pragma once
// A cell view that can be dragged sideways out of its row (across the scroll direction), as
// in swipe-to-delete: while dragged it follows the drag and tells the scroller's
// cellViewDragged; released past `deleteDistance` it tells cellViewDeleted (the scripts then
// remove the row and reload), otherwise it springs back into place.
//
// Pointer drags reach it from the engine's pointer events: a drag that starts mostly across
// the scroll direction drags the cell; one that starts along it scrolls the list as a drag
// on the list itself would.
#include "platform/engine/ui/PointerHandlers.h"
#include "platform/scroll/CellView.h"

namespace engine::scroll {

class DraggableCellView : public CellView,
                          public ui::IBeginDragHandler,
                          public ui::IDragHandler,
                          public ui::IEndDragHandler {
public:
    // How far a release must be, as a share of the cell's width (height for a horizontal list).
    float deleteDistance = 0.5f;

    void BeginDrag();
    // Moves the cell by `delta` units across the scroll direction.
    void Drag(float delta);
    void EndDrag();
    bool isDragging() const { return dragging_; }
    float dragOffset() const { return offset_; }

    void OnBeginDrag(const ui::PointerEventData& data) override;
    void OnDrag(const ui::PointerEventData& data) override;
    void OnEndDrag(const ui::PointerEventData& data) override;

    // cellIdentifier, deleteDistance
    void ReadFields(const ComponentFields& fields) override;

private:
    friend class Scroller;
    void SetOffset(float offset);
    float CrossSize() const;
    bool Vertical() const;
    bool dragging_ = false;
    bool scrollingList_ = false;  // this pointer drag scrolls the list instead
    float offset_ = 0;
};

}  // namespace engine::scroll
