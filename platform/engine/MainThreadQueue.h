#pragma once
// The one place where work done on other threads becomes visible to the main thread:
// backends post completions here from any thread, and the frame loop runs them at the
// start of the next frame (the integration step).
//
// Lockstep. A backend that does work off the main thread (a worker, an I/O thread) says so
// with BeginWork() when the work starts and finishes the returned Work once its results are
// posted. Under a manual clock the frame loop calls WaitForWork() before its integration
// step, so a frame begins only when the work started before it is done, and turns on
// SetOrdered(), so results of different work run in the order the work began rather than the
// order threads happened to finish. The same run then sees the same results at the same
// frames every time. Real-clock runs never wait and run posts in arrival order.
//
//   auto work = queue.BeginWork("web request GET http://cdn/_list");   // main thread
//   ... on the I/O thread, when the answer is in:
//   work.Post([...] { deliver the answer });
//   work.Finish();                                  // (the destructor finishes it too)
//
// A test double whose work a test completes by hand must not begin Work: the frame would
// wait for something only the test can do.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class MainThreadQueue {
    struct State;

public:
    // One piece of background work in flight; move-only. Finishing is idempotent.
    class Work {
    public:
        Work() = default;
        Work(Work&& other) noexcept;
        Work& operator=(Work&& other) noexcept;
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;
        ~Work() { Finish(); }

        // Posts to the queue, ordered (under SetOrdered) with the other results of this work.
        void Post(std::function<void()> fn) const;
        // The work's results are all posted: a waiting frame may begin.
        void Finish();
        bool active() const { return state_ != nullptr; }

        // While a Scope lives, plain MainThreadQueue::Post calls made on this thread count as
        // this work's posts (for code that reaches the queue through layers that know nothing
        // of the work, such as an SDK callback run on a worker thread).
        class Scope {
        public:
            explicit Scope(const Work& work);
            ~Scope();
            Scope(const Scope&) = delete;
            Scope& operator=(const Scope&) = delete;

        private:
            const void* previousState_;  // the scope this one hides, put back at the end
            uint64_t previousNumber_;
        };

    private:
        friend class MainThreadQueue;
        Work(std::shared_ptr<State> state, uint64_t number) : state_(std::move(state)), number_(number) {}
        std::shared_ptr<State> state_;
        uint64_t number_ = 0;
    };

    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Any thread.
    void Post(std::function<void()> fn);
    // Runs everything posted so far (in order; see SetOrdered). Work posted while running waits
    // for the next call.
    size_t RunPending();
    bool Empty() const;

    // Any thread. `what` names the work for the warning of WaitForWork ("bundle load ui").
    Work BeginWork(std::string what);
    // Main thread. Waits until every work begun so far is finished, at most `limit` of real
    // time. Work still running then is left behind for good (no later call waits for it) and
    // its names are returned, so the caller can say what it gave up on; empty when all finished.
    std::vector<std::string> WaitForWork(std::chrono::milliseconds limit);
    // Works begun and not finished (and not left behind).
    size_t workInFlight() const;
    // Under ordering, RunPending runs plain posts first, in arrival order, then the posts of
    // each work in the order the work began.
    void SetOrdered(bool ordered);

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
