/*
 * Builds unsent GET requests over engine web requests; the ranged form hands the wrapper the same
 * offset and length it puts in the header, so that the answer can be checked against them.
 */
#include "update/sdk/HttpSample.h"

#include "update/sdk/HttpRequestSample.h"
#include "update/sdk/MyHttp.h"

namespace KarvoSDK {

std::shared_ptr<HttpRequest> HttpSample::Get(const std::string& url) {
    constexpr bool kRanged = false;
    return std::make_shared<HttpRequestSample>(engine::web::WebRequest::Get(url), kRanged);
}

std::shared_ptr<HttpRequest> HttpSample::Get(const std::string& url, int64_t offset, int64_t length) {
    auto request = engine::web::WebRequest::Get(url);
    request->SetRequestHeader("Range", MyHttp::RangeHeaderValue(offset, length));
    request->SetMaxBodyBytes(static_cast<uint64_t>(length));
    return std::make_shared<HttpRequestSample>(std::move(request), offset, length);
}

}  // namespace KarvoSDK
