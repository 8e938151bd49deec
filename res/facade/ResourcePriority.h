#pragma once
// Load priorities of asynchronous requests. Callers pass them as plain ints; the bundle loader
// serves Self first (up to six per batch), then Def (one per batch), then Async, and treats
// every other value (Min, Max, anything else) as Async.
#include <cstdint>

namespace com::tolva::plugin::res {

enum ResourcePriority : int32_t {
    ResourcePriority_Min = -2,
    ResourcePriority_Async = -1,
    ResourcePriority_Def = 0,
    ResourcePriority_Self = 1,
    ResourcePriority_Max = 2,
};

}  // namespace com::tolva::plugin::res
