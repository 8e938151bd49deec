/*
 * Counts the unfinished jobs and runs the kept ones on the calling thread.
 */
#include "platform/engine/assets/ManualAsyncBackend.h"

namespace engine {

size_t ManualAsyncBackend::pendingCount() const {
    size_t n = 0;
    for (auto& j : jobs_)
        if (!j->done()) ++n;
    return n;
}

void ManualAsyncBackend::FinishAll() {
    // Uses an index and re-reads the size because a running job may submit another, which can
    // reallocate jobs_.
    for (size_t i = 0; i < jobs_.size(); ++i) jobs_[i]->Execute();
}

}  // namespace engine
