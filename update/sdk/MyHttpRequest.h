#pragma once
// A transport request over an engine web request. A ranged request succeeds only with status
// 206 and a plain one only with 200: a server that answers a range with the whole file (200)
// has failed. The error text is the engine's for a failure below HTTP, else the response body.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/web/WebRequest.h"
#include "update/sdk/HttpRequest.h"

namespace KarvoSDK {

class MyHttpRequest : public HttpRequest {
public:
    MyHttpRequest(std::shared_ptr<engine::web::WebRequest> request, bool ranged);

    bool IsError() const override;
    std::string ErrorMessage() const override;
    // Starts the engine request on the running engine's web backend.
    std::shared_ptr<engine::AsyncOperation> Send() override;
    std::string Text() const override { return request_->text(); }
    const std::vector<uint8_t>& Data() const override { return request_->data(); }

    bool ranged() const { return ranged_; }
    engine::web::WebRequest& webRequest() const { return *request_; }

private:
    // No HTTP answer at all: refused, unresolved, timed out, aborted.
    bool IsNetworkError() const;

    std::shared_ptr<engine::web::WebRequest> request_;
    bool ranged_;
};

}  // namespace KarvoSDK
