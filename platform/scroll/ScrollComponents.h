#pragma once
// Makes the scroll list's components known by name ("Scroller", "CellView",
// "DraggableCellView"), so scene data and scripts can add them.
namespace engine::scroll {

void RegisterComponents();

}  // namespace engine::scroll
