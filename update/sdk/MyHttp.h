#pragma once
// The host's transport: engine web GET requests, with a "Range: bytes=first-last" header for
// ranged ones.
#include "update/sdk/Http.h"

namespace KarvoSDK {

class MyHttp : public Http {
public:
    std::shared_ptr<HttpRequest> Get(const std::string& url) override;
    std::shared_ptr<HttpRequest> Get(const std::string& url, int64_t offset, int64_t length) override;

    // "bytes=" + offset + "-" + (offset + length - 1).
    static std::string RangeHeaderValue(int64_t offset, int64_t length);
};

}  // namespace KarvoSDK
