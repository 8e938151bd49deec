#pragma once
// How a rotation tween reaches its end angles (Euler degrees per axis):
//   Fast           the shortest way to the end orientation: each axis turns at most 180 degrees
//   FastBeyond360  straight from the start angles to the end angles, full turns included
//                  (0 -> 720 spins twice)
//   WorldAxisAdd   the end angles are added to the start angles (a turn by that much)
//   LocalAxisAdd   the same: placements here keep Euler angles only, so both add per axis
namespace engine::tween {

enum class RotateMode { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

}  // namespace engine::tween
