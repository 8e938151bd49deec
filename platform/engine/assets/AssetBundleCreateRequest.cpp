/*
 * Loads one bundle in two halves. An AsyncJob opens the source and reads its index, normally on
 * the backend's thread; then a main-thread step registers the bundle or logs the error. The halves
 * share only State. That step is reached from the integration-step poll or from an early
 * assetBundle() call, and finished_ keeps the second arrival from repeating it.
 */
#include "platform/engine/assets/AssetBundleCreateRequest.h"

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AsyncBackend.h"
#include "platform/engine/assets/BundleSource.h"

namespace engine {

// What the work leaves for the main thread. Written by the work only, read on the main thread
// only once the job reports done (the job's lock orders the two).
struct AssetBundleCreateRequest::State {
    std::shared_ptr<BundleSource> source;
    BundleIndex index;
    std::string error;
};

std::shared_ptr<AssetBundleCreateRequest> AssetBundleCreateRequest::Start(
    std::string description, std::function<std::shared_ptr<BundleSource>()> open) {
    auto req = std::make_shared<AssetBundleCreateRequest>();
    req->description_ = description;
    req->state_ = std::make_shared<State>();
    // The job captures the state and not the request, so the request can be dropped while the work
    // is still running.
    req->job_ = std::make_shared<AsyncJob>("bundle load " + description,
                                           [state = req->state_, open = std::move(open)](AsyncJob& job) {
                                               try {
                                                   state->source = open();
                                                   job.ReportProgress(0.5f);
                                                   state->index = state->source->ReadIndex();
                                               } catch (const std::exception& e) {
                                                   state->error = e.what();
                                                   // FinishOnMainThread tests only this pointer, so a
                                                   // source that opened but whose index failed to read
                                                   // must be cleared to count as a failure.
                                                   state->source.reset();
                                               }
                                           });
    // A strong reference here would let the queued poll keep its own request alive after every
    // caller had let go.
    std::weak_ptr<AssetBundleCreateRequest> weak = req;
    AsyncBackend::Start(
        req, req->job_,
        [weak] {
            auto r = weak.lock();
            return !r || r->FinishOnMainThread();
        },
        Engine::Current().mainThread());
    return req;
}

bool AssetBundleCreateRequest::FinishOnMainThread() {
    if (finished_) return true;
    finished_ = true;
    if (!state_->source)
        AssetBundle::LogError("Failed to load asset bundle " + description_ + ": " + state_->error);
    else
        bundle_ = AssetBundle::Register(std::move(state_->index), std::move(state_->source));
    state_.reset();
    return true;
}

std::shared_ptr<AssetBundle> AssetBundleCreateRequest::assetBundle() {
    if (!isDone()) {
        // The order matters: the work has to be done before its state is read, and bundle_ set
        // before the operation completes. The poll still queued then finds the operation done and
        // stops.
        job_->ExecuteOrWait();
        FinishOnMainThread();
        Complete();
    }
    return bundle_;
}

}  // namespace engine
