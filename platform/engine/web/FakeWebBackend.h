#pragma once
// A web backend for tests: it records every request sent and lets the test answer each one by
// hand — a status with headers and body, a network failure, or partial progress. Like the real
// backend, an answer becomes visible at the next integration step (MainThreadQueue::RunPending,
// the start of the next Engine::Step), never inside the call that gave it.
//
//   auto fake = std::make_shared<FakeWebBackend>(engine.mainThread());
//   engine.SetWebBackend(fake);
//   auto op = WebRequest::Get("http://cdn/x")->Send();
//   fake->Respond(fake->last(), 206, {{"Content-Range", "bytes 0-3/10"}}, "abcd");
//   engine.Step();   // op->isDone() from here on
#include <string>
#include <vector>

#include "platform/engine/web/WebBackend.h"

namespace engine::web {

class FakeWebBackend final : public WebBackend {
public:
    explicit FakeWebBackend(MainThreadQueue& mainThread) : WebBackend(mainThread) {}
    bool joinsLockstep() const override { return false; }  // the test answers

    struct Sent {
        OutgoingRequest request;
        bool answered = false;  // Respond / Fail called, or aborted
        bool aborted = false;
    };

    // Every request sent so far, in order.
    const std::vector<Sent>& sent() const { return sent_; }
    size_t sentCount() const { return sent_.size(); }
    // The most recent request; throws std::logic_error when none was sent.
    const OutgoingRequest& last() const;
    // Requests sent and not yet answered, oldest first.
    std::vector<OutgoingRequest> unanswered() const;

    // Answers as a server would: a status of 400 or more is a ProtocolError with a readable body.
    // A body longer than the request's bound (or net.maxBodyBytes) fails as the real one does;
    // an error answer's body is cut at the bound instead.
    void Respond(const OutgoingRequest& request, long status, NameValueList headers = {}, std::string body = {});
    // No answer at all: a ConnectionError with code 0 and this text (or another result,
    // e.g. DataProcessingError).
    void Fail(const OutgoingRequest& request, std::string error, WebResult result = WebResult::ConnectionError);
    // Part of the body has arrived; total -1 when the length is unknown.
    void Progress(const OutgoingRequest& request, uint64_t downloaded, int64_t total);

private:
    void StartTransfer(OutgoingRequest request) override;
    void CancelTransfer(uint64_t id) override;
    Sent& Find(const OutgoingRequest& request);

    std::vector<Sent> sent_;
};

}  // namespace engine::web
