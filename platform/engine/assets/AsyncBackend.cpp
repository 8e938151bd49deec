/*
 * Runs jobs on a worker thread and brings their results back to the main thread by polling. Start
 * submits the job and posts a Poll, which posts itself again until the job is done and its finish
 * agrees, then completes the operation. The worker touches only the job and its own queue. The
 * process-wide backend sits apart, behind its own mutex.
 */
#include "platform/engine/assets/AsyncBackend.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"

namespace engine {

namespace {

std::mutex g_backendMutex;
std::shared_ptr<AsyncBackend> g_backend;

// Holds the operation weakly, so polling ends once nobody keeps it, but the job strongly, so its
// progress can be read.
struct Poll {
    std::weak_ptr<AsyncOperation> op;
    std::shared_ptr<AsyncJob> job;
    AsyncBackend::Finish finish;
    MainThreadQueue* queue;

    void operator()() {
        auto strong = op.lock();
        if (!strong || strong->isDone()) return;  // nobody waits any more, or it was forced
        if (!job->done()) {
            strong->SetProgress(job->progress());
            queue->Post(*this);
            return;
        }
        // An empty finish counts as agreement. One that answers false is asked again at a later
        // step, with the job already done.
        if (!finish || finish()) {
            strong->Complete();
            return;
        }
        strong->SetProgress(job->progress());
        queue->Post(*this);
    }
};

}  // namespace

struct ThreadAsyncBackend::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<AsyncJob>> queue;
    bool stop = false;
    std::thread thread;

    void Loop() {
        for (;;) {
            std::shared_ptr<AsyncJob> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stop || !queue.empty(); });
                // The wait ends with an empty queue only after stop is set, so with three jobs
                // queued at stop all three run before the thread returns.
                if (queue.empty()) return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            job->Execute();  // a job the main thread already ran is skipped here
        }
    }
};

ThreadAsyncBackend::ThreadAsyncBackend() : worker_(std::make_unique<Worker>()) {
    // The raw pointer stays valid because the destructor joins the thread before worker_ is freed.
    worker_->thread = std::thread([w = worker_.get()] { w->Loop(); });
}

ThreadAsyncBackend::~ThreadAsyncBackend() {
    {
        // Setting stop under the mutex keeps the worker from missing it between its test and its
        // sleep, which would leave join waiting forever.
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->stop = true;
    }
    worker_->wake.notify_all();
    worker_->thread.join();
}

void ThreadAsyncBackend::Submit(std::shared_ptr<AsyncJob> job) {
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->queue.push_back(std::move(job));
    }
    worker_->wake.notify_one();
}

std::shared_ptr<AsyncBackend> AsyncBackend::Installed() {
    std::lock_guard<std::mutex> lock(g_backendMutex);
    return g_backend;
}

void AsyncBackend::Start(const std::shared_ptr<AsyncOperation>& op, std::shared_ptr<AsyncJob> job, Finish finish,
                         MainThreadQueue& queue) {
    auto backend = Engine::Current().asyncBackend();
    // The hold goes in before Submit, so the worker finds it in the job however soon it finishes.
    if (backend->joinsLockstep()) job->HoldWork(queue.BeginWork(job->description()));
    backend->Submit(job);
    queue.Post(Poll{op, std::move(job), std::move(finish), &queue});
}

ScopedAsyncBackend::ScopedAsyncBackend(std::shared_ptr<AsyncBackend> backend) {
    std::lock_guard<std::mutex> lock(g_backendMutex);
    // Scopes must end in reverse order: with B installed inside A, ending B puts A back, and
    // ending A restores what preceded it.
    previous_ = g_backend;
    g_backend = std::move(backend);
}

ScopedAsyncBackend::~ScopedAsyncBackend() {
    std::lock_guard<std::mutex> lock(g_backendMutex);
    g_backend = std::move(previous_);
}

}  // namespace engine
