#pragma once
// One HTTP transfer on a curl easy handle: the options of the request, the response status,
// headers and body as they arrive. Lives on the I/O thread only.
//
// Nothing the server says sizes a buffer: the body grows as bytes arrive and the transfer
// fails at the first byte past its bound (the request's own, else net.maxBodyBytes); the
// headers of all answers together are held to kMaxHeaderBytes. Connecting is held to
// net.connectSeconds and a server sending less than a byte a second to net.stallSeconds.
// Redirects go only to http(s), and never from https to http.
#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/web/CurlHandlePool.h"
#include "platform/engine/web/ResponseHeaderReader.h"
#include "platform/engine/web/WebBackend.h"
#include "platform/engine/web/WebResponse.h"

namespace engine::web {

class CurlTransfer {
public:
    // `caBundle`: PEM text to trust (system bundle plus extra certificates), or null for the
    // system default. The easy handle comes from `handles` and goes back to it when the
    // transfer is destroyed; the pool must outlive the transfer. Throws std::runtime_error
    // when curl cannot make a handle.
    CurlTransfer(OutgoingRequest request, std::shared_ptr<const std::string> caBundle, const NetSettings& limits,
                 CURLSH* share, CurlHandlePool& handles);
    static constexpr size_t kMaxHeaderBytes = 256 * 1024;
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
    // Whether the answer that begins now may be read: false for one reached from https over http.
    bool AcceptAnswer();
    std::string FailureText(CURLcode code) const;

    OutgoingRequest request_;
    std::shared_ptr<const std::string> caBundle_;
    CurlHandlePool& handles_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};

    ResponseHeaderReader headerLines_;
    std::vector<uint8_t> body_;
    uint64_t reported_ = 0;

    NetSettings limits_;
    uint64_t bodyLimit_ = 0;
    bool bodyTooLarge_ = false;
    bool errorBodyCut_ = false;  // an error answer's body, cut at the bound
    size_t headerBytes_ = 0;
    bool headersTooLarge_ = false;
    bool sawHttps_ = false;
    std::string refusedRedirect_;  // the address of a redirect that was refused
};

}  // namespace engine::web
