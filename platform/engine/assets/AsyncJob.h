#pragma once
// The work behind one asynchronous operation, shared between the main thread and whoever
// runs it (a worker thread, or a test by hand). Thread-safe.
//
// The work runs exactly once: a worker claims it, or the main thread runs it itself when it
// cannot wait (a caller that needs the result now). Its progress and done flag are read by the
// main thread at the frame's integration step only (see AsyncBackend::Start).
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "platform/engine/MainThreadQueue.h"

namespace engine {

class AsyncJob {
public:
    using Work = std::function<void(AsyncJob&)>;

    AsyncJob(std::string description, Work work) : description_(std::move(description)), work_(std::move(work)) {}

    // What the job does, for tests and error messages ("bundle load /data/ui").
    const std::string& description() const { return description_; }

    // Runs the work unless someone already has (or is); then marks the job done. Returns
    // false when another thread had claimed it (the caller may Wait()). The work's own
    // exceptions are the work's business: it must catch them and keep its result.
    bool Execute();
    // Runs the work here if nobody started it; otherwise waits for the thread running it.
    void ExecuteOrWait();

    // Any thread. Progress is kept within [0, 1] and never moves back.
    void ReportProgress(float p);
    float progress() const;
    bool done() const;
    bool started() const;

    // The lockstep entry of this job (see MainThreadQueue::BeginWork): finished when the work
    // is done, or when the job is dropped without running.
    void HoldWork(MainThreadQueue::Work work);

private:
    enum class State { Pending, Running, Done };
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::string description_;
    Work work_;
    State state_ = State::Pending;
    float progress_ = 0;
    MainThreadQueue::Work inFlight_;
};

}  // namespace engine
