#include "platform/engine/assets/AsyncJob.h"

#include <algorithm>

namespace engine {

bool AsyncJob::Execute() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != State::Pending) return false;
        state_ = State::Running;
    }
    work_(*this);
    MainThreadQueue::Work inFlight;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = State::Done;
        work_ = nullptr;  // drop what the work captured as soon as it is finished
        inFlight = std::move(inFlight_);
    }
    finished_.notify_all();
    inFlight.Finish();  // after the done flag, so a frame that stops waiting sees the job done
    return true;
}

void AsyncJob::ExecuteOrWait() {
    if (Execute()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return state_ == State::Done; });
}

void AsyncJob::HoldWork(MainThreadQueue::Work work) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::Done) inFlight_ = std::move(work);
}

void AsyncJob::ReportProgress(float p) {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_ = std::clamp(std::max(p, progress_), 0.0f, 1.0f);
}

float AsyncJob::progress() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return progress_;
}

bool AsyncJob::done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Done;
}

bool AsyncJob::started() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ != State::Pending;
}

}  // namespace engine
