#pragma once
// A twin of MyHttpRequest that nothing in the host creates; it behaves the same.
#include "update/sdk/MyHttpRequest.h"

namespace KarvoSDK {

class HttpRequestSample final : public MyHttpRequest {
public:
    using MyHttpRequest::MyHttpRequest;
};

}  // namespace KarvoSDK
