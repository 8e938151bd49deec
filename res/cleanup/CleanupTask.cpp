/*
 * Decides once per tick whether to unload unused bundles or collect the managed heap. Requests
 * only set forceMemClean; the unloading itself happens at the start of the next TickCleanup. The
 * steps run in a fixed order and most of them return early, so a tick that cleans up or counts
 * down does not reach the collection checks.
 */
#include "res/cleanup/CleanupTask.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStats.h"
#include "res/facade/ResLog.h"
#include "res/facade/ResourceLoader.h"
#include "res/facade/ResourceManager.h"
#include "res/records/BundlePool.h"

namespace com::tolva::plugin::res {

namespace {

float Now() { return static_cast<float>(engine::Engine::Current().time().realtimeSinceStartup()); }

}  // namespace

int32_t CleanupTask::WholeSeconds(float t) {
    // Converting a float outside the int32_t range is undefined, so the range is tested first. The
    // negated form also catches NaN, for which both comparisons are false.
    if (!(t > -2147483648.0f && t < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

// WholeSeconds serves here purely as the truncating conversion: 1572864 bytes are 1.5 MB and give
// 1.
int32_t CleanupTask::Megabytes(int64_t bytes) { return WholeSeconds(static_cast<float>(bytes) * (1.0f / 1048576.0f)); }

bool CleanupTask::TickCleanup(uint32_t /*uDeltaTimeMS*/) {
    if (forceMemClean) {
        ResourceManager::Singleton().OnMemClean();
        // The loader is optional: the pointer is null until SetResourceLoader is called.
        if (m_ResourceLoader) m_ResourceLoader->ForceAsyncEnd();
        forceMemClean = false;
        BundlePool::ClearUnuseAsset();
        return true;
    }

    const float now = Now();
    const int32_t whole = WholeSeconds(now);
    if (static_cast<float>(whole) - memCleanTime > 10) {
        memClean = true;
        memCleanTime = static_cast<float>(whole);
    }

    engine::Engine& engine = engine::Engine::Current();
    const int32_t reserved = Megabytes(engine.memory().ReservedMemory());
    const int32_t heap = Megabytes(engine.memory().ManagedHeap());
    TotalReservedMemory = reserved + heap;

    // With the default settings and the last such cleanup at second 100, a total of 241 MB
    // triggers at second 401 and not at 400, as both comparisons are strict. The subtraction is
    // done in 64 bits so it cannot overflow.
    if (memClean && TotalReservedMemory > MemCleanSize &&
        static_cast<int64_t>(whole) - TotalReservedMemoryTime > MemoryTimeInterval) {
        forceMemClean = true;
        memClean = true;
        memCleanTime = now;
        TotalReservedMemoryTime = whole;
        return true;  // the cleanup runs at the next tick
    }

    // After a forced collection the next ten ticks end here, so the heap is not collected again
    // until the eleventh. At 0 the counter goes back to -1, its idle value.
    if (waitMonoFrame > 0) {
        if (--waitMonoFrame == 0) {
            waitMonoFrame = -1;
            if (static_cast<float>(heap) > MaxMono && !engine.log().enabled()) ResLog::Error("Mono Memory!");
        }
        return true;
    }

    if (static_cast<float>(heap) > MaxMono) {
        engine.memory().Collect(engine::CollectMode::Forced);
        waitMonoFrame = 10;
        return true;
    }

    if (!GCMono) return false;

    if (now - lastGCTime > 60) {
        lastGCTime = now;
        if (MonoCleanSize <= 0) return true;
        engine.memory().Collect(engine::CollectMode::Optimized);
        return false;
    }
    return false;
}

void CleanupTask::Cleanup() {
    forceMemClean = true;
    memClean = true;
    memCleanTime = Now();
}

void CleanupTask::Release() {
    const float now = Now();
    waitMonoFrame = -1;
    forceMemClean = true;
    // A time in the future delays the periodic collection: a Release at second 100 stores 160, so
    // the next one is due after second 220.
    lastGCTime = now + 60;
    memClean = true;
    memCleanTime = now;
}

}  // namespace com::tolva::plugin::res
