/*
 * Binds three names to component types in the shared registry; it has to run before anything looks
 * these components up by name.
 */
#include "platform/scroll/ScrollComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/scroll/CellView.h"
#include "platform/scroll/DraggableCellView.h"
#include "platform/scroll/Scroller.h"

namespace engine::scroll {

void RegisterComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<Scroller>("Scroller");
    r.Register<CellView>("CellView");
    r.Register<DraggableCellView>("DraggableCellView");
}

}  // namespace engine::scroll
