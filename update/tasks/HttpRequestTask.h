#pragma once
// One ranged GET request as a task: Run() sends http.Get(url, offset, length), waits for it
// and ends Finished (result: the std::shared_ptr<HttpRequest>) or Failed (errorMessage).
//
// An answer whose body is not exactly `length` bytes long is a failure too: a proxy that cuts a
// body short or a server that sends a wrong range would otherwise slip bad bytes into a staged
// file unnoticed.
//
// A task added again after a failure may first wait `retryDelaySeconds` of engine real time
// (the owner sets it); a task cancelled during that wait ends Cancelled without a request.
// Once its request is out the routine does not look at `cancel`: a running request always
// ends Finished or Failed.
// It keeps the task alive while it runs, so an owner may drop its task lists at any time.
#include <cstdint>
#include <memory>
#include <string>

#include "update/sdk/Http.h"
#include "update/tasks/Task.h"

namespace KarvoSDK {

class HttpRequestTask final : public Task {
public:
    HttpRequestTask(std::shared_ptr<Http> http, std::string url, int64_t offset, int32_t length);

    engine::Routine Run() override;

    const std::string& url() const { return url_; }
    int64_t offset() const { return offset_; }
    int32_t length() const { return length_; }
    // The completed request of a Finished task, else null.
    std::shared_ptr<HttpRequest> request() const;

    // How many times this task's request failed so far, and how long its next run waits
    // before it asks again; both kept by the owner.
    int failures = 0;
    double retryDelaySeconds = 0;

    // The file's name and size in the content list, when the owner knows them (-1: unknown):
    // an answer stating another size for the whole file fails with contentMismatch set, as
    // when a stale cache holds an older copy.
    std::string listName;
    int64_t listSize = -1;
    // After a failure: the reason in a few words (the request's FailureReason, or the size
    // mismatch), and whether the server's file differs from its list.
    std::string failureReason;
    bool contentMismatch = false;

private:
    static engine::Routine RunRequest(std::shared_ptr<HttpRequestTask> self);
    std::string RangeText() const;

    std::shared_ptr<Http> http_;
    std::string url_;
    int64_t offset_;
    int32_t length_;
};

}  // namespace KarvoSDK
