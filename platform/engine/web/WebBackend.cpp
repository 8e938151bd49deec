/*
 * Numbers each sent request, hands a copy of it to the concrete backend, and carries progress and
 * answers back to the operation on the main thread. Start enters the operation in the table and,
 * under lockstep, opens a work item before the transfer begins; PostProgress and PostResponse then
 * queue closures that look the id up again when they run. The first answer closure to run removes
 * the entry, so later results for that id do nothing. postMutex_ covers the post count and the
 * work items, while the table is left to the main thread.
 */
#include "platform/engine/web/WebBackend.h"

#include <unordered_map>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/web/CurlWebBackend.h"
#include "platform/engine/web/WebRequestOperation.h"

namespace engine::web {

// Shared with the closures posted to the main thread, so a result that arrives after the
// backend is gone finds an empty table instead of a dangling one.
struct WebBackend::InFlight {
    std::unordered_map<uint64_t, std::shared_ptr<WebRequestOperation>> ops;
};

WebBackend::WebBackend(MainThreadQueue& mainThread)
    : mainThread_(mainThread), inFlight_(std::make_shared<InFlight>()) {}

WebBackend::~WebBackend() {
    // The flags are set first because ApplyResponse swaps an answer for the aborted one only when
    // it sees abortRequested_. The queued closures share the table, so they still find these
    // operations once the backend is gone.
    for (auto& [id, op] : inFlight_->ops) op->webRequest().abortRequested_ = true;
    for (auto& [id, op] : inFlight_->ops) PostResponse(id, {});
}

void WebBackend::Start(const std::shared_ptr<WebRequestOperation>& op) {
    const WebRequest& r = op->webRequest();
    OutgoingRequest out;
    out.id = nextId_++;
    out.url = r.url();
    out.method = r.method();
    out.headers = r.requestHeaders();
    out.form = r.form();
    out.body = r.requestBody();
    out.timeoutSeconds = r.timeout();
    out.maxBodyBytes = r.maxBodyBytes();
    op->transferId_ = out.id;
    inFlight_->ops.emplace(out.id, op);
    if (joinsLockstep()) {
        auto work = mainThread_.BeginWork("web request " + out.method + " " + out.url);
        std::lock_guard<std::mutex> lock(postMutex_);
        work_.emplace(out.id, std::move(work));
    }
    // Comes last: a transfer may post from another thread at once, and that post must find its
    // work item.
    StartTransfer(std::move(out));
}

void WebBackend::Abort(WebRequestOperation& op) {
    auto it = inFlight_->ops.find(op.transferId_);
    if (it == inFlight_->ops.end()) return;
    op.webRequest().abortRequested_ = true;
    CancelTransfer(op.transferId_);
    PostResponse(op.transferId_, {});  // replaced by "Request aborted" when it is applied
}

size_t WebBackend::inFlightCount() const { return inFlight_->ops.size(); }

void WebBackend::PostProgress(uint64_t id, uint64_t downloaded, int64_t total, bool wake) {
    PostFor(
        id,
        [table = inFlight_, id, downloaded, total] {
            auto it = table->ops.find(id);
            if (it == table->ops.end()) return;
            WebRequestOperation& op = *it->second;
            op.webRequest().ApplyProgress(downloaded, total);
            op.SetProgress(op.webRequest().downloadProgress());
        },
        false, wake);
}

void WebBackend::PostResponse(uint64_t id, WebResponse response, bool wake) {
    PostFor(
        id,
        [table = inFlight_, id, response = std::move(response)]() mutable {
            auto it = table->ops.find(id);
            if (it == table->ops.end()) return;
            // Taken out of the table before Complete runs, so code reacting to completion can
            // start or abort requests without disturbing this lookup; the local pointer keeps the
            // operation alive meanwhile.
            auto op = std::move(it->second);
            table->ops.erase(it);
            op->webRequest().ApplyResponse(std::move(response));
            op->Complete();
        },
        true, wake);
}

void WebBackend::PostFor(uint64_t id, std::function<void()> fn, bool last, bool wake) {
    MainThreadQueue::Work finished;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        auto it = work_.find(id);
        // No work item means the backend stays out of lockstep or the answer was already posted,
        // as when a cancelled transfer reports late.
        if (it == work_.end()) {
            mainThread_.Post(std::move(fn));
        } else {
            it->second.Post(std::move(fn));
            if (last) {
                finished = std::move(it->second);
                work_.erase(it);
            }
        }
        ++postedCount_;  // counted with the post, so a waiter that looks finds it
    }
    if (wake) posted_.notify_all();
    finished.Finish();  // after the post is counted, so a waiting frame finds the answer
}

void WebBackend::WakeWaiters() { posted_.notify_all(); }

uint64_t WebBackend::postedCount() const {
    std::lock_guard<std::mutex> lock(postMutex_);
    return postedCount_;
}

// The count is compared before sleeping: with seen = 4 and a count already at 5 this returns true
// at once. On timeout it returns false.
bool WebBackend::WaitForPostAfter(uint64_t seen, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(postMutex_);
    return posted_.wait_for(lock, timeout, [&] { return postedCount_ > seen; });
}

std::shared_ptr<WebBackend> MakeDefaultBackend(MainThreadQueue& mainThread) {
    return std::make_shared<CurlWebBackend>(mainThread);
}

}  // namespace engine::web
