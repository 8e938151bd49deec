#pragma once
// A unit of frame-stepped work for the TaskManager. Run() makes a new routine on every call;
// the routine sets `status` (and `result` or `errorMessage`) as it ends. `userData` is the
// owner's tag and never touched by the runner; `cancel` is set by the runner when its manager
// is cancelled, and a task may honour it.
#include <any>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "update/tasks/TaskStatus.h"

namespace KarvoSDK {

class Task : public std::enable_shared_from_this<Task> {
public:
    virtual ~Task() = default;

    TaskStatus status = TaskStatus::Start;
    // The task's product once Finished (an HttpRequestTask keeps its completed request).
    std::any result;
    std::string errorMessage;
    std::any userData;
    bool cancel = false;

    virtual engine::Routine Run() = 0;
};

}  // namespace KarvoSDK
