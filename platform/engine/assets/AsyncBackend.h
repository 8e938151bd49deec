#pragma once
// Where the engine's asynchronous asset work runs (bundle loads, scene loads, releasing unused
// assets): a worker thread in real runs (ThreadAsyncBackend), by hand in tests
// (ManualAsyncBackend). Each engine has its own (Engine::asyncBackend(): one set on it, else
// its own worker thread); a test installs one for every engine of the process with
// ScopedAsyncBackend.
//
// Under a manual clock the frames are in lockstep with a backend that runs jobs by itself: a
// job submitted in one frame is done before the next frame's integration step.
//
// Whatever runs the work, the main thread sees its effects only at a frame's integration step:
// Start() posts a poll to the engine's MainThreadQueue that, each integration step, copies
// the job's progress into the operation and, once the job is done, runs the main-thread finish
// and completes the operation. The worker never touches the queue, so an engine that goes
// away with work in flight leaves nothing dangling.
#include <functional>
#include <memory>

#include "platform/engine/assets/AsyncJob.h"

namespace engine {

class AsyncOperation;
class MainThreadQueue;

class AsyncBackend {
public:
    virtual ~AsyncBackend() = default;
    // Takes the job; runs AsyncJob::Execute on it some time later, on any thread.
    virtual void Submit(std::shared_ptr<AsyncJob> job) = 0;
    // True for a backend that runs its jobs by itself: under a manual clock a frame waits for
    // them (lockstep, see MainThreadQueue). A test double finished by hand answers false.
    virtual bool joinsLockstep() const { return true; }

    // The backend installed for the process (null: none; each engine uses its own).
    static std::shared_ptr<AsyncBackend> Installed();

    // Main thread. Submits `job` to the current engine's backend and ties it to `op` as
    // described above. `finish` runs on the
    // main thread at the first integration step that finds the job done; it answers false to be
    // asked again at the next integration step (a scene waiting for activation), true when the
    // operation may complete. `finish` also runs when a caller forces the job (ForceFinish).
    using Finish = std::function<bool()>;
    static void Start(const std::shared_ptr<AsyncOperation>& op, std::shared_ptr<AsyncJob> job, Finish finish,
                      MainThreadQueue& queue);
};

// The default backend: one worker thread that runs jobs in the order they were submitted.
class ThreadAsyncBackend final : public AsyncBackend {
public:
    ThreadAsyncBackend();
    ~ThreadAsyncBackend() override;  // runs what is queued, then joins
    void Submit(std::shared_ptr<AsyncJob> job) override;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

// Installs a backend for every engine of the process that has none set on it, for the life of
// a scope (a test), then puts back the one before.
class ScopedAsyncBackend {
public:
    explicit ScopedAsyncBackend(std::shared_ptr<AsyncBackend> backend);
    ~ScopedAsyncBackend();
    ScopedAsyncBackend(const ScopedAsyncBackend&) = delete;
    ScopedAsyncBackend& operator=(const ScopedAsyncBackend&) = delete;

private:
    std::shared_ptr<AsyncBackend> previous_;
};

}  // namespace engine
