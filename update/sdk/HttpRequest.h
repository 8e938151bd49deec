#pragma once
// One HTTP request of the update SDK's transport contract: made by Http, sent once, read once
// its operation is done.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace KarvoSDK {

class HttpRequest {
public:
    virtual ~HttpRequest() = default;

    // After completion: whether the request failed, and a text describing how.
    virtual bool IsError() const = 0;
    virtual std::string ErrorMessage() const = 0;
    // Sends the request. The operation (co_await it in a routine) completes when the response
    // has fully arrived or the request has failed.
    virtual std::shared_ptr<engine::AsyncOperation> Send() = 0;
    // The response body, as text and as bytes.
    virtual std::string Text() const = 0;
    virtual const std::vector<uint8_t>& Data() const = 0;

    // After a failure: why, in a few words a user can act on ("404 Not Found", "Cannot
    // resolve destination host", a range the answer does not match). Defaults to ErrorMessage.
    virtual std::string FailureReason() const { return ErrorMessage(); }
    // The size of the whole resource on the server as the answer states it (the total of a
    // Content-Range, the length of a whole 200 answer), or -1 when it says nothing.
    virtual int64_t ResourceSize() const { return -1; }
    // The answer's status ("206 Partial Content"), or empty when there was no HTTP answer.
    virtual std::string Status() const { return ""; }
};

}  // namespace KarvoSDK
