#include "update/sdk/MyHttpRequest.h"

#include "platform/engine/web/WebRequestOperation.h"

namespace KarvoSDK {

using engine::web::WebResult;

namespace {
constexpr long kOk = 200;
constexpr long kPartialContent = 206;
}  // namespace

MyHttpRequest::MyHttpRequest(std::shared_ptr<engine::web::WebRequest> request, bool ranged)
    : request_(std::move(request)), ranged_(ranged) {}

std::shared_ptr<engine::AsyncOperation> MyHttpRequest::Send() { return request_->Send(); }

bool MyHttpRequest::IsNetworkError() const {
    WebResult r = request_->result();
    return r == WebResult::ConnectionError || r == WebResult::DataProcessingError;
}

bool MyHttpRequest::IsError() const {
    if (!request_->isDone()) return true;
    if (IsNetworkError()) return true;
    return request_->responseCode() != (ranged_ ? kPartialContent : kOk);
}

std::string MyHttpRequest::ErrorMessage() const {
    if (!request_->isDone()) return "The request for '" + request_->url() + "' has not finished";
    if (IsNetworkError()) return request_->error();
    return request_->text();
}

}  // namespace KarvoSDK
