#pragma once
// A small scheduler of frame-stepped tasks: tasks wait in `pending`, Update() starts them on
// the owner component up to the concurrency limit, and moves the ones that ended into the
// finished, failed and cancelled lists, which the owner collects with the Fetch calls. Every
// list keeps arrival order. Main thread only; the owner calls Update() once per frame.
//
// Cancelling is one-way: pending tasks go to the cancelled list at the next Update, running
// ones end on their own, and count() reaches 0 once they have.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "update/tasks/Task.h"

namespace KarvoSDK {

class TaskManager {
public:
    using TaskList = std::vector<std::shared_ptr<Task>>;

    // `parent` owns the routines of the started tasks and must outlive them.
    TaskManager(engine::Component& parent, int concurrent);

    bool cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }

    // Appends to pending; nothing starts before Update.
    void Add(std::shared_ptr<Task> task);
    // One scheduling pass: sort the ended running tasks, then cancel the pending ones (when
    // cancelled) or start pending ones while fewer than `concurrent` run.
    void Update();

    TaskList FetchFinishedTasks() { return Take(finished_); }
    TaskList FetchFailedTasks() { return Take(failed_); }
    TaskList FetchCancelledTasks() { return Take(cancelled_); }

    int pendingCount() const { return static_cast<int>(pending_.size()); }
    int runningCount() const { return static_cast<int>(running_.size()); }
    // Pending plus running.
    int count() const { return pendingCount() + runningCount(); }
    int concurrent() const { return concurrent_; }

private:
    static TaskList Take(TaskList& list);

    bool cancel_ = false;
    engine::Component& parent_;
    int concurrent_;
    TaskList pending_, running_, finished_, failed_, cancelled_;
};

}  // namespace KarvoSDK
