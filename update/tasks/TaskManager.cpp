/*
 * Moves each task from waiting to running to one of three result lists, with Update() as the only
 * driver. A pass reads the status a task's routine has left behind, so a task that ends between
 * passes keeps its slot until the next one. The owner then empties the result lists through Take.
 */
#include "update/tasks/TaskManager.h"

#include <utility>

namespace KarvoSDK {

TaskManager::TaskManager(engine::Component& parent, int concurrent) : parent_(parent), concurrent_(concurrent) {}

void TaskManager::Add(std::shared_ptr<Task> task) { pending_.push_back(std::move(task)); }

// Leaves the list empty, so a collected task is not handed out again.
TaskManager::TaskList TaskManager::Take(TaskList& list) { return std::exchange(list, {}); }

void TaskManager::Update() {
    for (size_t i = 0; i < running_.size();) {
        auto& task = running_[i];
        if (cancel_ && !task->cancel) task->cancel = true;
        TaskList* target = nullptr;
        switch (task->status) {
            case TaskStatus::Cancelled:
                target = &cancelled_;
                break;
            case TaskStatus::Failed:
                target = &failed_;
                break;
            case TaskStatus::Finished:
                target = &finished_;
                break;
            case TaskStatus::Start:
                break;
        }
        // i moves on only when the task stays: erasing index i shifts the next task into it, and a
        // step here would skip that one.
        if (!target) {
            ++i;
            continue;
        }
        target->push_back(std::move(task));
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    if (cancel_ && !pending_.empty()) {
        for (auto& task : pending_) cancelled_.push_back(std::move(task));
        pending_.clear();
        return;
    }

    // With a limit of 2, one task running and three pending, one starts and two wait.
    while (static_cast<int>(running_.size()) < concurrent_ && !pending_.empty()) {
        std::shared_ptr<Task> task = std::move(pending_.front());
        pending_.erase(pending_.begin());
        running_.push_back(task);
        // The first step runs here; the task is already in the running list.
        parent_.StartRoutine(task->Run());
    }
}

}  // namespace KarvoSDK
