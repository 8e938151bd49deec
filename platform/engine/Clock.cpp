/*
 * Sleeps only for the time still left, so a past deadline returns at once.
 */
#include "platform/engine/Clock.h"

#include <thread>

namespace engine {

void RealClock::SleepUntil(double t) {
    double wait = t - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine
