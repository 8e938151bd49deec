#pragma once
// Steps engine frames until an operation is done, waiting between frames for the web backend
// to post a result (so the loop sleeps instead of spinning), for at most `limit` of wall time.
// Completion comes from another thread, so a bounded wait is the honest way to meet it.
#include <chrono>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/web/WebBackend.h"

namespace testing_support {

inline bool StepUntilDone(engine::Engine& engine, const engine::AsyncOperation& op,
                          std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    engine::web::WebBackend& backend = engine.web();
    while (!op.isDone()) {
        uint64_t seen = backend.postedCount();
        engine.Step();
        if (op.isDone()) break;
        if (std::chrono::steady_clock::now() > deadline) return false;
        backend.WaitForPostAfter(seen, std::chrono::milliseconds(100));
    }
    return true;
}

}  // namespace testing_support
