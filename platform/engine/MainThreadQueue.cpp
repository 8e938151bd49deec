/*
 * Carries functions from other threads to the thread that calls RunPending, and tracks background
 * work still running. BeginWork hands out a numbered Work; functions posted through it, or through
 * Post while its Scope is open on that thread, bear its number, and Finish strikes it off.
 * WaitForWork sleeps until none is left or the limit passes, so calling it before RunPending lets
 * the batch include what the finished work posted.
 */
#include "platform/engine/MainThreadQueue.h"

#include <algorithm>
#include <condition_variable>
#include <map>

namespace engine {

struct MainThreadQueue::State {
    struct Entry {
        uint64_t work;  // 0: a plain post
        std::function<void()> fn;
    };
    mutable std::mutex mutex;
    std::condition_variable finished;
    std::vector<Entry> pending;
    std::map<uint64_t, std::string> running;  // work in flight, by number
    uint64_t nextWork = 1;
    bool ordered = false;

    void Push(uint64_t work, std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex);
        pending.push_back({work, std::move(fn)});
    }
};

namespace {
// The work a Scope on this thread stands for.
struct ScopedWork {
    const void* state = nullptr;
    uint64_t number = 0;
};
thread_local ScopedWork t_scoped;
}  // namespace

// Moving empties other.state_, so only the new owner can finish this number.
MainThreadQueue::Work::Work(Work&& other) noexcept : state_(std::move(other.state_)), number_(other.number_) {}

MainThreadQueue::Work& MainThreadQueue::Work::operator=(Work&& other) noexcept {
    if (this != &other) {
        Finish();
        state_ = std::move(other.state_);
        number_ = other.number_;
    }
    return *this;
}

void MainThreadQueue::Work::Post(std::function<void()> fn) const {
    if (state_) state_->Push(number_, std::move(fn));
}

void MainThreadQueue::Work::Finish() {
    // An empty state_ marks a Work that is finished or moved from, so a second call does nothing.
    if (!state_) return;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->running.erase(number_);
    }
    state_->finished.notify_all();
    state_.reset();
}

MainThreadQueue::Work::Scope::Scope(const Work& work)
    : previousState_(t_scoped.state), previousNumber_(t_scoped.number) {
    t_scoped = {work.state_.get(), work.number_};
}

MainThreadQueue::Work::Scope::~Scope() { t_scoped = {previousState_, previousNumber_}; }

MainThreadQueue::MainThreadQueue() : state_(std::make_shared<State>()) {}

MainThreadQueue::~MainThreadQueue() = default;

void MainThreadQueue::Post(std::function<void()> fn) {
    // Inside a Scope of another queue the states differ, so the post counts as plain.
    const uint64_t work = t_scoped.state == state_.get() ? t_scoped.number : 0;
    state_->Push(work, std::move(fn));
}

size_t MainThreadQueue::RunPending() {
    std::vector<State::Entry> batch;
    bool ordered;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // The functions run after the lock is freed, so they may post; what they post waits for
        // the next call.
        batch.swap(state_->pending);
        ordered = state_->ordered;
    }
    // Numbers follow the order of BeginWork, not of finishing: 2, 0, 1, 2 becomes 0, 1, 2, 2, and
    // the stable sort keeps both posts of work 2 in order.
    if (ordered)
        std::stable_sort(batch.begin(), batch.end(),
                         [](const State::Entry& a, const State::Entry& b) { return a.work < b.work; });
    for (auto& e : batch) e.fn();
    return batch.size();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->pending.empty();
}

MainThreadQueue::Work MainThreadQueue::BeginWork(std::string what) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const uint64_t number = state_->nextWork++;
    state_->running.emplace(number, std::move(what));
    return Work(state_, number);
}

std::vector<std::string> MainThreadQueue::WaitForWork(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    // The wait frees the lock, so Finish can erase entries meanwhile. On a time-out the remaining
    // work is named and forgotten, so later waits do not stall on it.
    if (state_->finished.wait_for(lock, limit, [this] { return state_->running.empty(); })) return {};
    std::vector<std::string> left;
    for (auto& [number, what] : state_->running) left.push_back(std::move(what));
    state_->running.clear();  // their Finish() later finds nothing to erase
    return left;
}

size_t MainThreadQueue::workInFlight() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->running.size();
}

void MainThreadQueue::SetOrdered(bool ordered) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->ordered = ordered;
}

}  // namespace engine
