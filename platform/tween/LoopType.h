#pragma once
// What a tween does at the end of each loop but the last:
//   Restart  jumps back to its start and plays forwards again
//   Yoyo     plays backwards to its start, then forwards again: back and forth
namespace engine::tween {

enum class LoopType { Restart = 0, Yoyo = 1 };

}  // namespace engine::tween
