#pragma once
// The update SDK's transport contract: GET requests, whole or for a byte range, not yet sent.
#include <cstdint>
#include <memory>
#include <string>

#include "update/sdk/HttpRequest.h"

namespace KarvoSDK {

class Http {
public:
    virtual ~Http() = default;

    virtual std::shared_ptr<HttpRequest> Get(const std::string& url) = 0;
    // The bytes [offset, offset + length - 1].
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url, int64_t offset, int64_t length) = 0;
};

}  // namespace KarvoSDK
