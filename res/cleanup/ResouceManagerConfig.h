#pragma once
// Static getters and setters for the cleanup task's shared settings.
//
// The first use of this class assigns its own starting values to the settings: 240, 1024, 5,
// 100, "GCMono", true, 600 and 20, so MemoryTimeInterval becomes 5 seconds. Nothing in the
// host uses it, so the cleanup task's defaults stay in force; a tool that does use it gets
// cleanups up to every 5 seconds.
#include <string>

namespace com::tolva::plugin::res {

class ResouceManagerConfig {
public:
    static int GetMemCleanSize();
    static void SetMemCleanSize(int value);
    static float GetMaxMono();
    static void SetMaxMono(float value);
    static int GetMemoryTimeInterval();
    static void SetMemoryTimeInterval(int value);
    static int GetMonoCleanSize();
    static void SetMonoCleanSize(int value);
    static std::string GetGCMonoKey();
    static void SetGCMonoKey(const std::string& value);
    static bool GetGCMono();
    static void SetGCMono(bool value);
    static float GetDropFrameTime();
    static void SetDropFrameTime(float value);
    static int GetDropFrame();
    static void SetDropFrame(int value);

private:
    static void FirstUse();
};

}  // namespace com::tolva::plugin::res
