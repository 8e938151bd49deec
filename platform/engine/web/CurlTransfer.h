#pragma once
// One HTTP transfer on a curl easy handle: the options of the request, the response status,
// headers and body as they arrive. Lives on the I/O thread only.
#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/web/WebBackend.h"
#include "platform/engine/web/WebResponse.h"

namespace engine::web {

class CurlTransfer {
public:
    // `caBundle`: PEM text to trust (system bundle plus extra certificates), or null for the
    // system default. Throws std::runtime_error when curl cannot make a handle.
    CurlTransfer(OutgoingRequest request, std::shared_ptr<const std::string> caBundle, CURLSH* share);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    uint64_t id() const { return request_.id; }
    CURL* handle() const { return easy_; }

    // True when more body bytes arrived since the last call; fills in what to report.
    bool TakeProgress(uint64_t& downloaded, int64_t& total);
    // The answer, once curl says the transfer ended with `code`. Moves the body out.
    WebResponse Finish(CURLcode code);

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    void AddHeaderLine(std::string_view line);

    OutgoingRequest request_;
    std::shared_ptr<const std::string> caBundle_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};

    std::string statusLine_;
    HeaderMap headers_;
    std::string lastHeaderName_;
    std::vector<uint8_t> body_;
    uint64_t reported_ = 0;
};

}  // namespace engine::web
