#pragma once
// Where a task of the task runner stands. A new task is in Start.
#include <cstdint>

namespace KarvoSDK {

enum class TaskStatus : int32_t {
    Start = 0,
    Finished = 1,
    Failed = 2,
    Cancelled = 3,
};

}  // namespace KarvoSDK
