/*
 * Delegates to the clock, so two calls within one frame can differ.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Clock.h"

namespace engine {

double Time::realtimeSinceStartup() const { return clock_.Now(); }

}  // namespace engine
