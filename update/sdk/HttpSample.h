#pragma once
// A twin of MyHttp that nothing in the host creates; it behaves the same and makes
// HttpRequestSample requests (the plain one marked as not ranged explicitly).
#include "update/sdk/Http.h"

namespace KarvoSDK {

class HttpSample final : public Http {
public:
    std::shared_ptr<HttpRequest> Get(const std::string& url) override;
    std::shared_ptr<HttpRequest> Get(const std::string& url, int64_t offset, int64_t length) override;
};

}  // namespace KarvoSDK
