/*
 * Runs work directly when already on the recorded thread, else posts it to the current engine's
 * main thread; without an engine the work is dropped.
 */
#include "services/ads/AdThreads.h"

#include "platform/engine/Engine.h"

namespace AdThreads {

void RunOnMain(std::thread::id recorded, std::function<void()> work) {
    if (IsCurrent(recorded)) return work();
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->mainThread().Post(std::move(work));
}

}  // namespace AdThreads
