#include "update/sdk/MyHttp.h"

#include "update/sdk/MyHttpRequest.h"

namespace KarvoSDK {

std::string MyHttp::RangeHeaderValue(int64_t offset, int64_t length) {
    return "bytes=" + std::to_string(offset) + "-" + std::to_string(offset + length - 1);
}

std::shared_ptr<HttpRequest> MyHttp::Get(const std::string& url) {
    return std::make_shared<MyHttpRequest>(engine::web::WebRequest::Get(url), false);
}

std::shared_ptr<HttpRequest> MyHttp::Get(const std::string& url, int64_t offset, int64_t length) {
    auto request = engine::web::WebRequest::Get(url);
    request->SetRequestHeader("Range", RangeHeaderValue(offset, length));
    // A range answer that carries more than was asked for fails at the first excess byte.
    request->SetMaxBodyBytes(static_cast<uint64_t>(length));
    return std::make_shared<MyHttpRequest>(std::move(request), offset, length);
}

}  // namespace KarvoSDK
