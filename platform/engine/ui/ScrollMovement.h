#pragma once
// How a scroll area's content behaves at its edges: free, springing back, or stopped.
namespace engine::ui {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

}  // namespace engine::ui
