#pragma once
// The memory watchdog as the bundle loader sees it.
#include <cstdint>

namespace com::tolva::plugin::res {

class ResourceLoader;

class ICleanupTask {
public:
    virtual ~ICleanupTask() = default;
    virtual void SetResourceLoader(ResourceLoader* resourceLoader) = 0;
    // One watchdog step; true when it acted.
    virtual bool TickCleanup(uint32_t uDeltaTimeMS) = 0;
    // A full cleanup at the next tick.
    virtual void Cleanup() = 0;
    virtual void Release() = 0;
};

}  // namespace com::tolva::plugin::res
