#pragma once
// How a force given to a physics body is applied: over time or at once, with or without the
// body's mass.
namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace engine
