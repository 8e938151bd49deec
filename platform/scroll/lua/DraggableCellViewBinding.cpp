/*
 * Registers the draggable cell for scripts on top of the CellView binding: a script can run a
 * whole drag itself and set the delete distance, while the drag state and offset are given a
 * getter only.
 */
#include "platform/lua/ClassBuilder.h"
#include "platform/scroll/DraggableCellView.h"
#include "platform/scroll/lua/ScrollBindings.h"

namespace engine::scroll {

void BindDraggableCellView(engine::lua::ClassRegistry& classes) {
    classes.Class<DraggableCellView>("DraggableCellView")
        .Base<CellView>()
        .Field("deleteDistance", &DraggableCellView::deleteDistance)
        .Method("BeginDrag", &DraggableCellView::BeginDrag)
        .Method("Drag", &DraggableCellView::Drag)
        .Method("EndDrag", &DraggableCellView::EndDrag)
        .Property("isDragging", &DraggableCellView::isDragging)
        .Property("dragOffset", &DraggableCellView::dragOffset);
}

}  // namespace engine::scroll
