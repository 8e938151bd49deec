#pragma once
// Where web requests go: libcurl in real runs (CurlWebBackend), a double tests answer by hand
// (FakeWebBackend).
//
// The base class keeps the main thread's side of every backend: the table of operations in
// flight, and the only way results reach them — posted through the MainThreadQueue, so a
// request's progress and answer change at the next frame's integration step and never in
// between. Backends are owned by a std::shared_ptr.
//
// Lockstep: every request of a backend that answers by itself is a MainThreadQueue work from
// Start until its answer is posted, so under a manual clock the next frame waits for it. A
// test double answered by hand overrides joinsLockstep() to false.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/web/NetSettings.h"
#include "platform/engine/web/WebResponse.h"

namespace engine::web {

class WebRequestOperation;

// A copy of what a request sends, taken on the main thread at Send; safe on any thread.
struct OutgoingRequest {
    uint64_t id = 0;
    std::string url;
    std::string method;         // "GET" or "POST"
    NameValueList headers;      // in the order they were set
    NameValueList form;         // POST fields
    std::string body;           // the encoded form of a POST
    int timeoutSeconds = 0;     // 0: none
    uint64_t maxBodyBytes = 0;  // the request's own bound on its body; 0: the backend's
};

class WebBackend : public std::enable_shared_from_this<WebBackend> {
public:
    explicit WebBackend(MainThreadQueue& mainThread);
    // Requests still in flight finish with "Request aborted" at the next integration step.
    virtual ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Main thread, called by WebRequest::Send and WebRequest::Abort.
    void Start(const std::shared_ptr<WebRequestOperation>& op);
    void Abort(WebRequestOperation& op);
    size_t inFlightCount() const;

    // Main thread: the limits of requests started from now on. The base class only keeps them;
    // a backend that talks to the network applies them (and may throw std::runtime_error
    // naming the extra CA file when it cannot be read).
    virtual void SetNetSettings(const NetSettings& settings) { netSettings_ = settings; }
    const NetSettings& netSettings() const { return netSettings_; }

    // How many results have been posted so far (any thread). A loop that steps frames until a
    // request is done can wait here for the next one instead of spinning:
    //   auto seen = backend.postedCount(); engine.Step(); backend.WaitForPostAfter(seen, 50ms);
    uint64_t postedCount() const;
    // True when more than `seen` results were posted, waiting at most `timeout` for it.
    bool WaitForPostAfter(uint64_t seen, std::chrono::milliseconds timeout) const;

    // True for a backend that answers requests by itself (see Lockstep above).
    virtual bool joinsLockstep() const { return true; }

protected:
    // Main thread: begin the transfer at once. Report through PostProgress / PostResponse.
    virtual void StartTransfer(OutgoingRequest request) = 0;
    // Main thread: stop the transfer; anything it posts afterwards is ignored.
    virtual void CancelTransfer(uint64_t id) = 0;

    // Any thread. `total` is -1 while the body's length is unknown. A post wakes a thread in
    // WaitForPostAfter at once, unless `wake` is false: then the poster calls WakeWaiters()
    // after its batch, so a pass that posts many results wakes the main thread once.
    void PostProgress(uint64_t id, uint64_t downloaded, int64_t total, bool wake = true);
    void PostResponse(uint64_t id, WebResponse response, bool wake = true);
    void WakeWaiters();
    MainThreadQueue& mainThread() const { return mainThread_; }

private:
    struct InFlight;
    // Posts `fn` as a result of request `id`; `last` ends the request's lockstep work.
    void PostFor(uint64_t id, std::function<void()> fn, bool last, bool wake);

    NetSettings netSettings_;
    MainThreadQueue& mainThread_;
    std::shared_ptr<InFlight> inFlight_;  // touched on the main thread only
    uint64_t nextId_ = 1;

    mutable std::mutex postMutex_;
    mutable std::condition_variable posted_;
    uint64_t postedCount_ = 0;
    std::unordered_map<uint64_t, MainThreadQueue::Work> work_;  // guarded by postMutex_
};

// The backend Engine::web() makes when none was set: libcurl.
std::shared_ptr<WebBackend> MakeDefaultBackend(MainThreadQueue& mainThread);

}  // namespace engine::web
