#include "platform/engine/web/CurlTransfer.h"

#include <stdexcept>

#include "platform/engine/web/WebText.h"

namespace engine::web {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The text a script sees for a failure without an HTTP answer.
std::string ConnectionErrorText(CURLcode code, const char* detail) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return "Cannot connect to destination host";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "Cannot resolve destination host";
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "Cannot resolve proxy";
        case CURLE_OPERATION_TIMEDOUT:
            return "Request timeout";
        case CURLE_PEER_FAILED_VERIFICATION:
            return std::string("Unable to complete SSL connection: ") + (*detail ? detail : curl_easy_strerror(code));
        default:
            return *detail ? detail : curl_easy_strerror(code);
    }
}

}  // namespace

CurlTransfer::CurlTransfer(OutgoingRequest request, std::shared_ptr<const std::string> caBundle, CURLSH* share)
    : request_(std::move(request)), caBundle_(std::move(caBundle)) {
    easy_ = curl_easy_init();
    if (easy_ == nullptr) throw std::runtime_error("curl cannot make a handle for '" + request_.url + "'");

    curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Corvane");
    // TLS is always verified, peer and host name.
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (caBundle_) {
        curl_blob blob{const_cast<char*>(caBundle_->data()), caBundle_->size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy_, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (share != nullptr) curl_easy_setopt(easy_, CURLOPT_SHARE, share);
    if (request_.timeoutSeconds > 0)
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT, static_cast<long>(request_.timeoutSeconds));

    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);

    if (request_.method == "POST") {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.c_str());
        // No "Expect: 100-continue" round trip before the body.
        headerList_ = curl_slist_append(headerList_, "Expect:");
    } else if (request_.method != "GET") {
        curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
    }
    for (const auto& [name, value] : request_.headers) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    if (headerList_ != nullptr) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
}

CurlTransfer::~CurlTransfer() {
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    size_t n = size * count;
    if (t->body_.empty() && t->body_.capacity() == 0) {
        curl_off_t length = -1;
        curl_easy_getinfo(t->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length > 0) t->body_.reserve(static_cast<size_t>(length));
    }
    // Same element type on both sides, so this is one bulk copy rather than a per-byte loop.
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    t->body_.insert(t->body_.end(), bytes, bytes + n);
    return n;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    size_t n = size * count;
    t->AddHeaderLine(std::string_view(data, n));
    return n;
}

void CurlTransfer::AddHeaderLine(std::string_view raw) {
    if (raw.starts_with("HTTP/")) {
        // A new answer (after a redirect or an interim 1xx): its headers replace the earlier ones.
        statusLine_ = std::string(Trim(raw));
        headers_.clear();
        lastHeaderName_.clear();
        body_.clear();
        return;
    }
    if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) {
        // An old-style continuation of the previous header's value.
        auto it = headers_.find(lastHeaderName_);
        if (it != headers_.end()) it->second += " " + std::string(Trim(raw));
        return;
    }
    std::string_view line = Trim(raw);
    size_t colon = line.find(':');
    if (line.empty() || colon == std::string_view::npos) return;
    std::string name(Trim(line.substr(0, colon)));
    std::string value(Trim(line.substr(colon + 1)));
    auto [it, added] = headers_.emplace(name, value);
    if (!added) it->second += ", " + value;
    lastHeaderName_ = name;
}

bool CurlTransfer::TakeProgress(uint64_t& downloaded, int64_t& total) {
    if (body_.size() == reported_) return false;
    reported_ = body_.size();
    downloaded = reported_;
    curl_off_t length = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    total = length;
    return true;
}

WebResponse CurlTransfer::Finish(CURLcode code) {
    WebResponse r;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    r.code = status;
    r.headers = std::move(headers_);
    r.body = std::move(body_);
    if (code == CURLE_OK) {
        r.result = status >= 400 ? WebResult::ProtocolError : WebResult::Success;
        if (status >= 400) r.error = StatusErrorText(statusLine_, status);
    } else if (code == CURLE_WRITE_ERROR || code == CURLE_BAD_CONTENT_ENCODING) {
        r.result = WebResult::DataProcessingError;
        r.error = *errorBuffer_ ? errorBuffer_ : curl_easy_strerror(code);
    } else {
        r.result = WebResult::ConnectionError;
        r.error = ConnectionErrorText(code, errorBuffer_);
    }
    return r;
}

}  // namespace engine::web
