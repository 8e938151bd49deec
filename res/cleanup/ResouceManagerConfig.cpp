/*
 * Gives static access to the cleanup task's shared settings and keeps no copy of them: values are
 * read from and written to CleanupTask's own static members. Each getter and setter runs FirstUse
 * before touching its setting, so the starting values go in ahead of the first read or write made
 * through this class.
 */
#include "res/cleanup/ResouceManagerConfig.h"

#include "res/cleanup/CleanupTask.h"

namespace com::tolva::plugin::res {

// The static local runs its initializer once, on the first call; later calls do nothing, so values
// set since then survive. Anything written directly to these CleanupTask members before that first
// call is overwritten by it.
void ResouceManagerConfig::FirstUse() {
    static const bool done = [] {
        CleanupTask::MemCleanSize = 240;
        CleanupTask::MaxMono = 1024;
        CleanupTask::MemoryTimeInterval = 5;
        CleanupTask::MonoCleanSize = 100;
        CleanupTask::GCMonoKey = "GCMono";
        CleanupTask::GCMono = true;
        CleanupTask::DropFrameTime = 600;
        CleanupTask::DropFrame = 20;
        return true;
    }();
    (void)done;
}

int ResouceManagerConfig::GetMemCleanSize() {
    FirstUse();
    return CleanupTask::MemCleanSize;
}
// FirstUse must come before the assignment. If SetMemCleanSize(300) is the first use, 240 goes in
// and then 300 replaces it; the other way round, 240 would win.
void ResouceManagerConfig::SetMemCleanSize(int value) {
    FirstUse();
    CleanupTask::MemCleanSize = value;
}
float ResouceManagerConfig::GetMaxMono() {
    FirstUse();
    return CleanupTask::MaxMono;
}
void ResouceManagerConfig::SetMaxMono(float value) {
    FirstUse();
    CleanupTask::MaxMono = value;
}
int ResouceManagerConfig::GetMemoryTimeInterval() {
    FirstUse();
    return CleanupTask::MemoryTimeInterval;
}
void ResouceManagerConfig::SetMemoryTimeInterval(int value) {
    FirstUse();
    CleanupTask::MemoryTimeInterval = value;
}
int ResouceManagerConfig::GetMonoCleanSize() {
    FirstUse();
    return CleanupTask::MonoCleanSize;
}
void ResouceManagerConfig::SetMonoCleanSize(int value) {
    FirstUse();
    CleanupTask::MonoCleanSize = value;
}
std::string ResouceManagerConfig::GetGCMonoKey() {
    FirstUse();
    return CleanupTask::GCMonoKey;
}
void ResouceManagerConfig::SetGCMonoKey(const std::string& value) {
    FirstUse();
    CleanupTask::GCMonoKey = value;
}
bool ResouceManagerConfig::GetGCMono() {
    FirstUse();
    return CleanupTask::GCMono;
}
void ResouceManagerConfig::SetGCMono(bool value) {
    FirstUse();
    CleanupTask::GCMono = value;
}
float ResouceManagerConfig::GetDropFrameTime() {
    FirstUse();
    return CleanupTask::DropFrameTime;
}
void ResouceManagerConfig::SetDropFrameTime(float value) {
    FirstUse();
    CleanupTask::DropFrameTime = value;
}
int ResouceManagerConfig::GetDropFrame() {
    FirstUse();
    return CleanupTask::DropFrame;
}
void ResouceManagerConfig::SetDropFrame(int value) {
    FirstUse();
    CleanupTask::DropFrame = value;
}

}  // namespace com::tolva::plugin::res
