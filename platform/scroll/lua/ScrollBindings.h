#pragma once
// The recycling scroll list as the scripts see it: one Bind function per bound class, each in
// its own file here, called in the interface's registration order (a base before the class).
namespace engine::lua {
class ClassRegistry;
}

namespace engine::scroll {

void BindScrollerDirection(engine::lua::ClassRegistry& classes);  // ScrollerDirection.Vertical / .Horizontal
void BindCellView(engine::lua::ClassRegistry& classes);           // CellView
void BindDraggableCellView(engine::lua::ClassRegistry& classes);  // DraggableCellView (a CellView)
void BindScroller(engine::lua::ClassRegistry& classes);           // Scroller
void BindScrollerAdapter(engine::lua::ClassRegistry& classes);    // ScrollerAdapter.New(count, size, cell)

}  // namespace engine::scroll
