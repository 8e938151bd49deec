#pragma once
// A transport request over an engine web request. A ranged request succeeds only with status
// 206 and a Content-Range naming exactly the bytes asked for (a cache or server that sends
// another range has failed), a plain one only with 200: a server that answers a range with the
// whole file (200) has failed. The error text is the engine's for a failure below HTTP, else
// the response body; FailureReason says which status or range was wrong.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/web/WebRequest.h"
#include "update/sdk/HttpRequest.h"

namespace KarvoSDK {

class MyHttpRequest : public HttpRequest {
public:
    MyHttpRequest(std::shared_ptr<engine::web::WebRequest> request, bool ranged);
    // A ranged request for [offset, offset + length - 1].
    MyHttpRequest(std::shared_ptr<engine::web::WebRequest> request, int64_t offset, int64_t length);

    bool IsError() const override;
    std::string ErrorMessage() const override;
    // Starts the engine request on the running engine's web backend.
    std::shared_ptr<engine::AsyncOperation> Send() override;
    std::string Text() const override { return request_->text(); }
    const std::vector<uint8_t>& Data() const override { return request_->data(); }
    std::string FailureReason() const override;
    int64_t ResourceSize() const override;
    std::string Status() const override;

    bool ranged() const { return ranged_; }
    engine::web::WebRequest& webRequest() const { return *request_; }

private:
    // No HTTP answer at all: refused, unresolved, timed out, aborted.
    bool IsNetworkError() const;
    // Why a 206 answer does not carry the range asked for, or empty when it does.
    std::string RangeProblem() const;
    std::string StatusText() const;

    std::shared_ptr<engine::web::WebRequest> request_;
    bool ranged_;
    int64_t offset_ = 0;
    int64_t length_ = 0;
};

}  // namespace KarvoSDK
