/*
 * Keeps a ledger of requests in sent_ and turns a test's calls into posted answers. StartTransfer
 * appends an entry, and Respond, Fail and Progress find it again by request id, throwing
 * std::logic_error for an unknown one. Respond and Fail set the answered mark before they post, so
 * a second answer to one request throws.
 */
#include "platform/engine/web/FakeWebBackend.h"

#include <stdexcept>

#include "platform/engine/web/WebText.h"

namespace engine::web {

// The reference points into sent_, so a later send can reallocate the vector and invalidate it;
// copy the request to keep it.
const OutgoingRequest& FakeWebBackend::last() const {
    if (sent_.empty()) throw std::logic_error("FakeWebBackend: no request was sent");
    return sent_.back().request;
}

std::vector<OutgoingRequest> FakeWebBackend::unanswered() const {
    std::vector<OutgoingRequest> out;
    for (const auto& s : sent_)
        if (!s.answered) out.push_back(s.request);
    return out;
}

FakeWebBackend::Sent& FakeWebBackend::Find(const OutgoingRequest& request) {
    for (auto& s : sent_)
        if (s.request.id == request.id) return s;
    throw std::logic_error("FakeWebBackend: '" + request.url + "' was not sent through this backend");
}

void FakeWebBackend::Respond(const OutgoingRequest& request, long status, NameValueList headers, std::string body) {
    Sent& s = Find(request);
    if (s.answered) throw std::logic_error("FakeWebBackend: '" + request.url + "' was already answered");
    s.answered = true;
    const uint64_t limit = BodyLimit(request.maxBodyBytes, netSettings().maxBodyBytes);
    if (status >= 400) {
        // An error answer keeps its status and the start of its body, as with the real backend.
        const uint64_t keep = ErrorBodyLimit(limit, netSettings().maxBodyBytes);
        // With keep at 10, a 25-byte body becomes its first 10 bytes and the answer is still
        // posted below.
        if (body.size() > keep) body.resize(keep);
    } else if (body.size() > limit) {
        PostResponse(request.id, WebResponse{WebResult::DataProcessingError,
                                             BodyTooLargeText(request.url, limit, request.maxBodyBytes > 0),
                                             status,
                                             {},
                                             {}});
        return;
    }
    WebResponse r;
    r.code = status;
    r.result = status >= 400 ? WebResult::ProtocolError : WebResult::Success;
    if (status >= 400) r.error = StatusErrorText("", status);
    for (auto& [name, value] : headers) {
        auto [it, added] = r.headers.emplace(name, value);
        // Headers A: 1 and A: 2 end up as one entry, "1, 2".
        if (!added) it->second += ", " + value;
    }
    r.body.assign(body.begin(), body.end());
    PostResponse(request.id, std::move(r));
}

void FakeWebBackend::Fail(const OutgoingRequest& request, std::string error, WebResult result) {
    Sent& s = Find(request);
    if (s.answered) throw std::logic_error("FakeWebBackend: '" + request.url + "' was already answered");
    s.answered = true;
    PostResponse(request.id, WebResponse{result, std::move(error), 0, {}, {}});
}

void FakeWebBackend::Progress(const OutgoingRequest& request, uint64_t downloaded, int64_t total) {
    // Called only for its throw on an unknown request; the answered mark is neither read nor
    // changed.
    Find(request);
    PostProgress(request.id, downloaded, total);
}

void FakeWebBackend::StartTransfer(OutgoingRequest request) { sent_.push_back({std::move(request)}); }

// Posts nothing itself. Setting answered as well takes the request out of unanswered() and makes a
// later Respond or Fail throw.
void FakeWebBackend::CancelTransfer(uint64_t id) {
    for (auto& s : sent_)
        if (s.request.id == id) s.answered = s.aborted = true;
}

}  // namespace engine::web
