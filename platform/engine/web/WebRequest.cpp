/*
 * Holds one request through its life: settings can change until Send, which locks them and hands
 * an operation to the backend, and the answer stays at InProgress until the backend calls
 * ApplyResponse. The flags sent_, abortRequested_ and done_ only ever go from false to true, and
 * they decide which calls still have an effect. The request refers to its operation weakly,
 * because the operation already owns the request and a strong link back would keep both alive
 * forever.
 */
#include "platform/engine/web/WebRequest.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/web/WebBackend.h"
#include "platform/engine/web/WebRequestOperation.h"
#include "platform/engine/web/WebText.h"

namespace engine::web {

namespace {

// Two names are equal when neither sorts before the other, so this agrees with lookups in a
// HeaderMap: "range" and "Range" are the same header.
bool SameName(std::string_view a, std::string_view b) {
    HeaderNameLess less;
    return !less(a, b) && !less(b, a);
}

bool IsTokenChar(unsigned char c) {
    // Rules out control characters, space, DEL and non-ASCII bytes; the list below adds the
    // separators HTTP bars from a token.
    if (c <= 32 || c >= 127) return false;
    return std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) == std::string_view::npos;
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, NameValueList form) {
    auto r = std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "POST"));
    r->form_ = std::move(form);
    r->headers_.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return r;
}

std::string WebRequest::requestBody() const { return method_ == "POST" ? FormUrlEncode(form_) : std::string(); }

void WebRequest::RequireNotSent(const char* what) const {
    if (sent_) throw std::logic_error(std::string(what) + ": the request to '" + url_ + "' was already sent");
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    RequireNotSent("SetRequestHeader");
    if (name.empty()) throw std::invalid_argument("SetRequestHeader: empty header name for '" + url_ + "'");
    for (unsigned char c : name)
        if (!IsTokenChar(c)) throw std::invalid_argument("SetRequestHeader: invalid header name '" + name + "'");
    // A line break would end the header early and turn the rest of the value into a line of its
    // own.
    if (value.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument("SetRequestHeader: the value of header '" + name + "' has a line break");
    for (auto& [n, v] : headers_)
        if (SameName(n, name)) {
            // The header keeps its place in the order but takes the new spelling. A caller can
            // override the Content-Type that Post adds in this way.
            n = name;
            v = value;
            return;
        }
    headers_.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
    for (const auto& [n, v] : headers_)
        if (SameName(n, name)) return v;
    return std::nullopt;
}

void WebRequest::SetTimeout(int seconds) {
    RequireNotSent("SetTimeout");
    if (seconds < 0) throw std::invalid_argument("SetTimeout: negative timeout for '" + url_ + "'");
    timeoutSeconds_ = seconds;
}

void WebRequest::SetMaxBodyBytes(uint64_t bytes) {
    RequireNotSent("SetMaxBodyBytes");
    maxBodyBytes_ = bytes;
}

std::shared_ptr<WebRequestOperation> WebRequest::Send() { return Send(Engine::Current().web()); }

std::shared_ptr<WebRequestOperation> WebRequest::Send(WebBackend& backend) {
    RequireNotSent("Send");
    // Abort later reaches the backend through this weak reference, which exists only under a
    // shared_ptr. Checking before sent_ is set leaves the request unsent when this throws.
    auto owner = backend.weak_from_this();
    if (owner.expired()) throw std::logic_error("Send: the web backend is not owned by a std::shared_ptr");
    auto op = std::make_shared<WebRequestOperation>(shared_from_this());
    sent_ = true;
    operation_ = op;
    backend_ = owner;
    backend.Start(op);
    return op;
}

void WebRequest::Abort() {
    if (!sent_ || done_ || abortRequested_) return;
    abortRequested_ = true;
    auto op = operation_.lock();
    auto backend = backend_.lock();
    // If the backend is already gone there is nothing to cancel: its destructor has queued the
    // aborted answer.
    if (op && backend) backend->Abort(*op);
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    auto it = response_.headers.find(name);
    if (it == response_.headers.end()) return std::nullopt;
    return it->second;
}

float WebRequest::downloadProgress() const {
    if (done_) return 1.0f;
    // Covers an unknown length (-1) and an empty body, and keeps the division below away from
    // zero. 50 of 200 bytes gives 0.25; a count above the total is capped at 1.
    if (total_ <= 0) return 0.0f;
    double p = static_cast<double>(downloaded_) / static_cast<double>(total_);
    return static_cast<float>(p > 1.0 ? 1.0 : p);
}

void WebRequest::ApplyProgress(uint64_t downloaded, int64_t total) {
    if (done_) return;
    downloaded_ = downloaded;
    total_ = total;
}

void WebRequest::ApplyResponse(WebResponse response) {
    if (done_) return;
    // Also replaces a real answer that was already queued when Abort was called, so an aborted
    // request never ends as a success.
    if (abortRequested_) response = WebResponse{WebResult::ConnectionError, "Request aborted", 0, {}, {}};
    response_ = std::move(response);
    downloaded_ = response_.body.size();
    done_ = true;
}

}  // namespace engine::web
