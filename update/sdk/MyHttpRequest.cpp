/*
 * Wraps one engine web request and judges its answer by status and, for a range, by Content-Range.
 * Send only starts the request; the other methods read its state afresh on each call, so their
 * answers change once it is done. They check for an unfinished request and a failure below HTTP
 * before using the status code. RangeProblem is the shared range check: IsError needs it empty,
 * and FailureReason returns its text.
 */
#include "update/sdk/MyHttpRequest.h"

#include "platform/engine/web/WebRequestOperation.h"
#include "platform/engine/web/WebText.h"
#include "update/sdk/ContentRange.h"

namespace KarvoSDK {

using engine::web::WebResult;

namespace {
constexpr long kOk = 200;
constexpr long kPartialContent = 206;
}  // namespace

MyHttpRequest::MyHttpRequest(std::shared_ptr<engine::web::WebRequest> request, bool ranged)
    : request_(std::move(request)), ranged_(ranged) {}

MyHttpRequest::MyHttpRequest(std::shared_ptr<engine::web::WebRequest> request, int64_t offset, int64_t length)
    : request_(std::move(request)), ranged_(true), offset_(offset), length_(length) {}

std::string MyHttpRequest::StatusText() const {
    const long code = request_->responseCode();
    const char* reason = engine::web::ReasonPhrase(code);
    // ReasonPhrase must not return null, as its first character is read; an empty phrase leaves
    // the bare number without a trailing space.
    return std::to_string(code) + (*reason ? std::string(" ") + reason : std::string());
}

std::string MyHttpRequest::RangeProblem() const {
    // The constructor taking a bool leaves length_ at 0, so a request marked ranged that way is
    // checked for status 206 but not for its bytes.
    if (!ranged_ || length_ <= 0) return {};
    const auto header = request_->GetResponseHeader("Content-Range");
    const ContentRange range = (header ? ContentRange::Parse(*header) : std::nullopt).value_or(ContentRange{});
    const int64_t last = offset_ + length_ - 1;
    // A range past the end of the file is cut at its last byte.
    const bool cut = range.total >= 0 && range.last == range.total - 1 && range.last < last;
    // Asking for bytes 900-1099 of a 1000-byte file makes last 1099. An answer of 900-999 with
    // total 1000 counts as cut and passes; 900-949 does not, because it stops before the file's
    // end.
    if (range.hasRange && range.first == offset_ && (range.last == last || cut)) return {};
    return StatusText() + " with Content-Range \"" + header.value_or("") + "\" instead of bytes " +
           std::to_string(offset_) + "-" + std::to_string(last);
}

std::string MyHttpRequest::Status() const {
    if (!request_->isDone() || IsNetworkError()) return "";
    return StatusText();
}

int64_t MyHttpRequest::ResourceSize() const {
    if (!request_->isDone() || IsNetworkError()) return -1;
    const long code = request_->responseCode();
    // For a whole answer the size is that of the body received, not of a length header.
    if (code == kOk) return static_cast<int64_t>(request_->data().size());
    const auto header = request_->GetResponseHeader("Content-Range");
    const auto range = header ? ContentRange::Parse(*header) : std::nullopt;
    return range ? range->total : -1;
}

std::string MyHttpRequest::FailureReason() const {
    if (!request_->isDone() || IsNetworkError()) return ErrorMessage();
    const long code = request_->responseCode();
    // Empty when the range matches, so this text is meaningful only after IsError has returned
    // true.
    if (ranged_ && code == kPartialContent) return RangeProblem();
    if (ranged_ && code == kOk) return StatusText() + " (the whole file) to a ranged request";
    return StatusText();
}

std::shared_ptr<engine::AsyncOperation> MyHttpRequest::Send() { return request_->Send(); }

bool MyHttpRequest::IsNetworkError() const {
    WebResult r = request_->result();
    return r == WebResult::ConnectionError || r == WebResult::DataProcessingError;
}

bool MyHttpRequest::IsError() const {
    if (!request_->isDone()) return true;
    if (IsNetworkError()) return true;
    if (request_->responseCode() != (ranged_ ? kPartialContent : kOk)) return true;
    return !RangeProblem().empty();
}

std::string MyHttpRequest::ErrorMessage() const {
    if (!request_->isDone()) return "The request for '" + request_->url() + "' has not finished";
    if (IsNetworkError()) return request_->error();
    return request_->text();
}

}  // namespace KarvoSDK
