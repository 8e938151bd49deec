#pragma once
// The asynchronous operation of a sent web request. It keeps the request alive, so a caller
// may hold only the operation.
#include <cstdint>
#include <memory>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/web/WebRequest.h"

namespace engine::web {

class WebRequestOperation : public AsyncOperation {
public:
    explicit WebRequestOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}

    WebRequest& webRequest() const { return *request_; }
    const std::shared_ptr<WebRequest>& request() const { return request_; }

private:
    friend class WebBackend;
    std::shared_ptr<WebRequest> request_;
    uint64_t transferId_ = 0;  // the backend's number for this transfer
};

}  // namespace engine::web
