#pragma once
// An asynchronous backend for tests: it keeps every job it is given and runs nothing by
// itself. The test decides what each job reports and when it finishes; as with the real
// backend, the operation sees it at the next integration step (the next Engine::Step).
//
//   auto manual = std::make_shared<ManualAsyncBackend>();
//   ScopedAsyncBackend scope(manual);
//   auto req = AssetBundle::LoadFromFileAsync(path);
//   manual->SetProgress(0, 0.25f); engine.Step();   // req->progress() == 0.25
//   manual->Finish(0); engine.Step();               // req->isDone()
//   // a job never finished is a bundle that never arrives
#include <memory>
#include <vector>

#include "platform/engine/assets/AsyncBackend.h"

namespace engine {

class ManualAsyncBackend final : public AsyncBackend {
public:
    void Submit(std::shared_ptr<AsyncJob> job) override { jobs_.push_back(std::move(job)); }
    bool joinsLockstep() const override { return false; }  // the test finishes jobs

    size_t jobCount() const { return jobs_.size(); }
    // Jobs in submission order; throws std::out_of_range for a wrong index.
    AsyncJob& job(size_t index) const { return *jobs_.at(index); }
    // Jobs not yet finished, oldest first.
    size_t pendingCount() const;

    void SetProgress(size_t index, float progress) { job(index).ReportProgress(progress); }
    // Runs the job's work now, on this thread (its effects are seen at the next integration step).
    void Finish(size_t index) { job(index).Execute(); }
    // Finishes every pending job, oldest first (including jobs their work submits).
    void FinishAll();

private:
    std::vector<std::shared_ptr<AsyncJob>> jobs_;
};

}  // namespace engine
