#pragma once
// Thread checks of the ad listeners. The platform is asked to call them on the main thread;
// each listener still compares the calling thread with the one its controller recorded.
#include <functional>
#include <thread>

namespace AdThreads {

inline bool IsCurrent(std::thread::id recorded) { return std::this_thread::get_id() == recorded; }

// Runs `work` now on the recorded thread; from any other thread hands it to the main thread's
// queue, so controller state and script functions are only ever touched on the main thread.
void RunOnMain(std::thread::id recorded, std::function<void()> work);

inline const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace AdThreads
