#pragma once
// An asynchronous operation as the main thread sees it: a done flag and a progress value
// that change only at a frame's integration step, and a completion event. Backends
// (bundles, scenes, web requests, releasing unused assets) derive from it; tests drive
// a plain AsyncOperation by hand.
#include <memory>

#include "platform/engine/Event.h"

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // Lower runs first among operations that finish in the same frame (bundle loads).
    int priority = 0;
    // Scene loads only: when false the operation stops at 0.9 until it is set back to true.
    bool allowSceneActivation = true;

    // Raised once, on the main thread, when the operation finishes.
    Event<AsyncOperation&> completed;

    // Main thread only: what backends call from their integration step, and tests call directly.
    void SetProgress(float p) {
        if (!done_) progress_ = p;
    }
    void Complete() {
        if (done_) return;
        done_ = true;
        progress_ = 1.0f;
        auto keep = shared_from_this();
        completed.Invoke(*this);
    }

private:
    bool done_ = false;
    float progress_ = 0;
};

}  // namespace engine
