/*
 * Runs one ranged request as a coroutine stepped by the engine, from an optional retry delay to a
 * final status. After the wait it sends the request, then checks the answer in order: the whole
 * file's size against the list, the request's own verdict, and the body length. The first check
 * that fails sets the messages and ends the run. The same task can run again, since each run first
 * clears what the last one left.
 */
#include "update/tasks/HttpRequestTask.h"

#include "platform/engine/Engine.h"

namespace KarvoSDK {

HttpRequestTask::HttpRequestTask(std::shared_ptr<Http> http, std::string url, int64_t offset, int32_t length)
    : http_(std::move(http)), url_(std::move(url)), offset_(offset), length_(length) {}

engine::Routine HttpRequestTask::Run() {
    // The task must already be held by a shared_ptr, or shared_from_this throws. The pointer
    // passed by value lives in the coroutine's frame and keeps the task alive.
    return RunRequest(std::static_pointer_cast<HttpRequestTask>(shared_from_this()));
}

std::shared_ptr<HttpRequest> HttpRequestTask::request() const {
    if (status != TaskStatus::Finished) return nullptr;
    // The pointer form of any_cast gives null on another type instead of throwing; the type must
    // match exactly what RunRequest stores.
    auto* r = std::any_cast<std::shared_ptr<HttpRequest>>(&result);
    return r ? *r : nullptr;
}

std::string HttpRequestTask::RangeText() const {
    return "bytes " + std::to_string(offset_) + "-" + std::to_string(offset_ + length_ - 1) + " of " + url_;
}

engine::Routine HttpRequestTask::RunRequest(std::shared_ptr<HttpRequestTask> self) {
    self->status = TaskStatus::Start;
    self->errorMessage.clear();
    self->failureReason.clear();
    self->contentMismatch = false;
    self->result.reset();

    if (self->retryDelaySeconds > 0) {
        const engine::Time& time = engine::Engine::Current().time();
        // The deadline is computed once, so frame length does not add up as drift: a delay of 2 at
        // time 10 ends on the first frame at 12 or later.
        const double until = time.realtimeSinceStartup() + self->retryDelaySeconds;
        while (time.realtimeSinceStartup() < until) {
            if (self->cancel) {
                self->status = TaskStatus::Cancelled;
                co_return;
            }
            co_await engine::NextFrame{};
        }
    }

    std::shared_ptr<HttpRequest> request = self->http_->Get(self->url_, self->offset_, self->length_);
    co_await request->Send();

    const int64_t serverSize = request->ResourceSize();
    // Comes before IsError because a well-formed 206 can still belong to another copy of the file:
    // a total of 4800 against a listed 5000 fails here. A -1 on either side skips the check.
    if (self->listSize >= 0 && serverSize >= 0 && serverSize != self->listSize) {
        self->failureReason = "the server's copy of " + self->listName + " has " + std::to_string(serverSize) +
                              " bytes, the list says " + std::to_string(self->listSize);
        if (const std::string status = request->Status(); !status.empty()) self->failureReason += " (" + status + ")";
        self->errorMessage = "The answer for " + self->RangeText() + ": " + self->failureReason;
        self->contentMismatch = true;
        self->status = TaskStatus::Failed;
        co_return;
    }
    if (request->IsError()) {
        self->errorMessage = request->ErrorMessage();
        self->failureReason = request->FailureReason();
        // The message may be an empty response body, so a failed task is given a text of its own.
        if (self->errorMessage.empty()) self->errorMessage = "The request for " + self->RangeText() + " failed";
        self->status = TaskStatus::Failed;
        co_return;
    }
    const size_t received = request->Data().size();
    // IsError can accept a range cut at the file's end, but the task needs the full length: 100
    // bytes for a length of 200 fail here.
    if (received != static_cast<size_t>(self->length_)) {
        self->errorMessage = "The answer for " + self->RangeText() + " held " + std::to_string(received) +
                             " bytes instead of " + std::to_string(self->length_);
        self->failureReason = self->errorMessage;
        self->status = TaskStatus::Failed;
        co_return;
    }
    self->result = request;
    self->status = TaskStatus::Finished;
}

}  // namespace KarvoSDK
