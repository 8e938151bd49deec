#pragma once
// One web request, as the main thread sees it: build it (Get / Post, headers, timeout), Send()
// it, and read the answer once the operation is done. The request goes out at once; its
// progress and its answer become visible only at a frame's integration step.
//
//   auto req = WebRequest::Get(url);
//   req->SetRequestHeader("Range", "bytes=0-65535");
//   auto op = req->Send();            // co_await op in a routine, or watch op->completed
//   ... later: req->result(), req->responseCode(), req->data()
//
// Addresses: http://, https://, file://<path> and jar:file://<package>!/<entry> (a zip entry).
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/web/WebResponse.h"

namespace engine::web {

class WebBackend;
class WebRequestOperation;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    // The form goes out as application/x-www-form-urlencoded, fields in the given order.
    static std::shared_ptr<WebRequest> Post(std::string url, NameValueList form);

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    const NameValueList& form() const { return form_; }
    // The bytes a POST sends (the encoded form); empty for a GET.
    std::string requestBody() const;

    // Sets a header of the request, replacing one of the same name (ignoring case). Throws
    // std::invalid_argument for a name or value that cannot be sent, std::logic_error once sent.
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetRequestHeader(std::string_view name) const;
    const NameValueList& requestHeaders() const { return headers_; }

    // Seconds the whole transfer may take; 0 means no limit.
    void SetTimeout(int seconds);
    int timeout() const { return timeoutSeconds_; }
    // The most bytes the answer's body may have; one more fails the request at once (a
    // DataProcessingError). 0: the engine's net.maxBodyBytes. A ranged request sets the
    // length of its range.
    void SetMaxBodyBytes(uint64_t bytes);
    uint64_t maxBodyBytes() const { return maxBodyBytes_; }

    // Starts the request on the current engine's backend (or the given one, which must be
    // owned by a std::shared_ptr). A request is sent once; a second Send throws std::logic_error.
    std::shared_ptr<WebRequestOperation> Send();
    std::shared_ptr<WebRequestOperation> Send(WebBackend& backend);
    // Stops a request in flight: it finishes at the next integration step with ConnectionError
    // "Request aborted". Does nothing before Send or once done.
    void Abort();

    bool isSent() const { return sent_; }
    bool isDone() const { return done_; }
    WebResult result() const { return response_.result; }
    const std::string& error() const { return response_.error; }
    long responseCode() const { return response_.code; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const HeaderMap& GetResponseHeaders() const { return response_.headers; }
    std::string text() const { return std::string(response_.body.begin(), response_.body.end()); }
    const std::vector<uint8_t>& data() const { return response_.body; }
    uint64_t downloadedBytes() const { return downloaded_; }
    // Fraction of the body received: 0..1 while the length is known, 0 while it is not, 1 when done.
    float downloadProgress() const;

private:
    friend class WebBackend;
    WebRequest(std::string url, std::string method);
    void RequireNotSent(const char* what) const;
    // Called by the backend at the integration step.
    void ApplyProgress(uint64_t downloaded, int64_t total);
    void ApplyResponse(WebResponse response);

    std::string url_;
    std::string method_;
    NameValueList headers_;
    NameValueList form_;
    int timeoutSeconds_ = 0;
    uint64_t maxBodyBytes_ = 0;

    bool sent_ = false;
    bool done_ = false;
    bool abortRequested_ = false;
    uint64_t downloaded_ = 0;
    int64_t total_ = -1;  // -1 while the length is unknown
    WebResponse response_{WebResult::InProgress, {}, 0, {}, {}};
    std::weak_ptr<WebRequestOperation> operation_;
    std::weak_ptr<WebBackend> backend_;
};

}  // namespace engine::web
