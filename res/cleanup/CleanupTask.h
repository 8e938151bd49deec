#pragma once
// The bundle loader's memory watchdog, ticked first in every loader tick.
//
// Full cleanup: when asked (Cleanup) or when reserved memory plus the managed heap is above
// MemCleanSize and MemoryTimeInterval whole seconds have passed since the last such cleanup,
// the next tick finishes the loader's batch in flight and unloads every bundle whose count is
// 0 with its objects (BundlePool::ClearUnuseAsset).
// Collection: above MaxMono of managed heap a forced collection runs, then ten ticks of
// countdown; otherwise (GCMono) an optimised collection at most once a minute.
//
// Times are the engine's real time since start-up; "whole seconds" truncate towards zero.
// Megabytes are bytes * 2^-20 in single precision, truncated.
#include <cstdint>
#include <string>

#include "res/cleanup/ICleanupTask.h"

namespace com::tolva::plugin::res {

class CleanupTask final : public ICleanupTask {
public:
    // Shared settings, with their defaults in force.
    static inline int MemCleanSize = 240;        // MB
    static inline float MaxMono = 1024;          // MB
    static inline int MemoryTimeInterval = 300;  // s between memory-triggered cleanups
    static inline int MonoCleanSize = 100;       // > 0: the periodic collection collects
    static inline bool GCMono = true;            // the periodic collection at all
    static inline std::string GCMonoKey = "GCMono";
    static inline float DropFrameTime = 600;
    static inline int DropFrame = 20;

    void SetResourceLoader(ResourceLoader* resourceLoader) override { m_ResourceLoader = resourceLoader; }
    bool TickCleanup(uint32_t uDeltaTimeMS) override;
    void Cleanup() override;
    void Release() override;

    bool forceMemClean = false;
    bool memClean = false;
    float memCleanTime = -1;
    int32_t TotalReservedMemory = -1;  // MB
    int32_t TotalReservedMemoryTime = -1;
    int32_t waitMonoFrame = -1;
    float lastGCTime = -1;

    // Truncates towards zero; anything out of the 32-bit range (infinity too) gives INT32_MIN.
    static int32_t WholeSeconds(float t);
    static int32_t Megabytes(int64_t bytes);

private:
    ResourceLoader* m_ResourceLoader = nullptr;
};

}  // namespace com::tolva::plugin::res
