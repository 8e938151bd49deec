/*
 * Runs one HTTP request on a pooled curl handle and turns its outcome into a WebResponse. The
 * constructor sets every option; while curl works, it calls OnHeader and OnBody, which gather the
 * answer and stop the transfer by returning 0 when a bound or redirect rule is broken. They leave
 * a flag or the refused address behind, because curl itself reports such a stop only as a write
 * error. Finish reads these once the transfer has ended and picks the result and error text.
 */
#include "platform/engine/web/CurlTransfer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/web/WebText.h"

namespace engine::web {

namespace {

// The text a script sees for a failure without an HTTP answer.
std::string ConnectionErrorText(CURLcode code, const char* detail) {
    // The first four codes get fixed wording. For the rest, detail is curl's own message, and when
    // it is empty curl's general text for the code is used.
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

// The pool is held by reference and gets the handle back in the destructor, so it must outlive the
// transfer.
CurlTransfer::CurlTransfer(OutgoingRequest request, std::shared_ptr<const std::string> caBundle,
                           const NetSettings& limits, CURLSH* share, CurlHandlePool& handles)
    : request_(std::move(request)), caBundle_(std::move(caBundle)), handles_(handles), limits_(limits) {
    bodyLimit_ = BodyLimit(request_.maxBodyBytes, limits_.maxBodyBytes);
    easy_ = handles_.Take();
    // A throw here skips the destructor, but there is no handle or header list to release yet.
    if (easy_ == nullptr) throw std::runtime_error("curl cannot make a handle for '" + request_.url + "'");

    curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
    // Lets whoever drives the handle get from it back to this object. Curl keeps this address here
    // and in the callback data below, so the object must stay in place until the transfer ends.
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    // Keeps curl from using signals for timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    // An https address may only be redirected to https; the header check below also stops a
    // chain that went http -> https -> http.
    const bool https = request_.url.starts_with("https://") || request_.url.starts_with("HTTPS://");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Corvane");
    // TLS is always verified, peer and host name.
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (caBundle_) {
        // NOCOPY makes curl read the certificates in place; caBundle_ keeps those bytes alive for
        // the transfer. The blob struct itself may go out of scope.
        curl_blob blob{const_cast<char*>(caBundle_->data()), caBundle_->size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy_, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (share != nullptr) curl_easy_setopt(easy_, CURLOPT_SHARE, share);
    // Limits the whole transfer, redirects included; at zero no total limit is set.
    if (request_.timeoutSeconds > 0)
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT, static_cast<long>(request_.timeoutSeconds));
    // At zero curl's own default connect limit stays in force.
    if (limits_.connectSeconds > 0)
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits_.connectSeconds));
    if (limits_.stallSeconds > 0) {
        // Less than one byte a second for stallSeconds ends the transfer with the same code as the
        // other timeouts, so FailureText has to tell them apart.
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits_.stallSeconds));
    }

    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);

    if (request_.method == "POST") {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        // The explicit size lets a body hold zero bytes, where curl would otherwise stop counting.
        // Curl does not copy the body, so request_ must keep it unchanged until the transfer ends.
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
        // The list copies the text, so line may go at the end of each round.
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    // Curl only points at the list, which is why it is a member and not freed here.
    if (headerList_ != nullptr) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
}

CurlTransfer::~CurlTransfer() {
    // The handle must have left its multi handle by now. It goes back before the list is freed,
    // since its options still point at that list.
    handles_.Give(easy_);  // reset there, so nothing of this request outlives it
    curl_slist_free_all(headerList_);
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    size_t n = size * count;
    if (n > t->bodyLimit_ - t->body_.size()) {
        // Returning less than was given ends the transfer with CURLE_WRITE_ERROR. An error
        // answer keeps its status and the start of its body; any other answer fails whole.
        long status = 0;
        curl_easy_getinfo(t->easy_, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 400) {
            // Enough of an error page to read, even when the range asked for was tiny.
            const uint64_t keep = ErrorBodyLimit(t->bodyLimit_, t->limits_.maxBodyBytes);
            if (t->body_.size() + n <= keep) {
                const auto* bytes = reinterpret_cast<const uint8_t*>(data);
                t->body_.insert(t->body_.end(), bytes, bytes + n);
                return n;
            }
            // Finish counts a cut error page as a completed answer, so the write error that
            // follows still gives ProtocolError with the status text.
            t->errorBodyCut_ = true;
            t->body_.insert(t->body_.end(), data, data + (keep - t->body_.size()));
        } else {
            // The flag makes Finish report DataProcessingError instead of ConnectionError.
            t->bodyTooLarge_ = true;
            t->body_ = {};
        }
        return 0;
    }
    if (t->body_.capacity() == 0) {
        // A hint only, never more than the bound allows: the header may lie.
        curl_off_t length = -1;
        curl_easy_getinfo(t->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // An announced 5,000,000 bytes under a larger limit reserves 1,048,576 and the vector
        // grows from there. An unknown length is -1 and reserves nothing.
        constexpr uint64_t kMaxReserve = 1 << 20;
        if (length > 0)
            t->body_.reserve(
                static_cast<size_t>(std::min({static_cast<uint64_t>(length), t->bodyLimit_, kMaxReserve})));
    }
    // Same element type on both sides, so this is one bulk copy rather than a per-byte loop.
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    t->body_.insert(t->body_.end(), bytes, bytes + n);
    return n;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    size_t n = size * count;
    // The count is not reset between answers, so a chain of redirects shares one bound.
    t->headerBytes_ += n;
    if (t->headerBytes_ > kMaxHeaderBytes) {
        t->headersTooLarge_ = true;
        return 0;
    }
    // A status line opens each answer, and by then curl's effective address is the one that
    // answered. The check comes first, so a refused answer's lines are not recorded.
    if (std::string_view(data, n).starts_with("HTTP/") && !t->AcceptAnswer()) return 0;
    t->AddHeaderLine(std::string_view(data, n));
    return n;
}

bool CurlTransfer::AcceptAnswer() {
    char* effective = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective);
    const std::string_view url = effective != nullptr ? effective : "";
    // Once set, the flag stays set. For http, https, http the first answer leaves it false, the
    // second sets it and the third is refused.
    if (url.starts_with("https://")) sawHttps_ = true;
    if (sawHttps_ && url.starts_with("http://")) {
        refusedRedirect_ = std::string(url);
        return false;
    }
    return true;
}

void CurlTransfer::AddHeaderLine(std::string_view raw) {
    // A new answer (after a redirect or an interim 1xx) replaces the earlier one's body too.
    if (headerLines_.AddLine(raw)) body_.clear();
}

bool CurlTransfer::TakeProgress(uint64_t& downloaded, int64_t& total) {
    // Compares for a difference, not for growth: a body emptied by a new answer is reported too,
    // with a smaller count.
    if (body_.size() == reported_) return false;
    reported_ = body_.size();
    downloaded = reported_;
    curl_off_t length = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // Stays -1 when the server announced no length.
    total = length;
    return true;
}

// Call once, after curl is done with the handle: the headers and body are moved out.
WebResponse CurlTransfer::Finish(CURLcode code) {
    WebResponse r;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    r.code = status;
    const bool ok = code == CURLE_OK || errorBodyCut_;
    // Built before the headers are taken, because FailureText may look up Location in them.
    const std::string failure = ok ? std::string() : FailureText(code);
    r.headers = headerLines_.TakeHeaders();
    r.body = std::move(body_);
    if (ok) {
        // A 404 that arrived whole is a ProtocolError and keeps its body; the failures below drop
        // theirs but keep the status code and headers.
        r.result = status >= 400 ? WebResult::ProtocolError : WebResult::Success;
        if (status >= 400) r.error = StatusErrorText(headerLines_.statusLine(), status);
    } else if (bodyTooLarge_ || headersTooLarge_ || code == CURLE_BAD_CONTENT_ENCODING) {
        r.result = WebResult::DataProcessingError;
        r.error = failure;
        r.body.clear();
    } else {
        r.result = WebResult::ConnectionError;
        r.error = failure;
        r.body.clear();
    }
    return r;
}

std::string CurlTransfer::FailureText(CURLcode code) const {
    // The reasons recorded by the callbacks come first, as curl's code for them says only that a
    // write failed.
    if (bodyTooLarge_) return BodyTooLargeText(request_.url, bodyLimit_, request_.maxBodyBytes > 0);
    if (headersTooLarge_)
        return "The answer from '" + request_.url + "' has more than " + std::to_string(kMaxHeaderBytes) +
               " bytes of headers";
    std::string refused = refusedRedirect_;
    if (refused.empty() && code == CURLE_UNSUPPORTED_PROTOCOL) {
        // curl refused to follow the last answer's Location to a scheme it may not use.
        auto location = headerLines_.headers().find("Location");
        if (location != headerLines_.headers().end()) refused = location->second;
    }
    if (!refused.empty())
        return "The answer from '" + request_.url + "' redirects to '" + refused +
               "', which is refused: a redirect goes only to http(s), and never from https to http";
    // Curl has one code for every timeout, so the cause is inferred. No connect time means the
    // connection was never made. A stall is named only when no total timeout was set; with both
    // set either may have run out, and the general text is used.
    if (code == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t connected = 0;
        curl_easy_getinfo(easy_, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected == 0 && limits_.connectSeconds > 0)
            return "Request timeout: no connection to '" + request_.url + "' within " +
                   std::to_string(limits_.connectSeconds) + " s (net.connectSeconds)";
        if (request_.timeoutSeconds == 0 && limits_.stallSeconds > 0)
            return "Request timeout: '" + request_.url + "' sent less than a byte a second for " +
                   std::to_string(limits_.stallSeconds) + " s (net.stallSeconds)";
    }
    return ConnectionErrorText(code, errorBuffer_);
}

}  // namespace engine::web
