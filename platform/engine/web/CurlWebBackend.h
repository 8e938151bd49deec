#pragma once
// The web backend of real runs: libcurl's multi interface on one I/O thread.
//
// Send() hands the request to the I/O thread and wakes it (curl_multi_wakeup), so the
// transfer starts at once; the thread sleeps in curl_multi_poll until a socket or a new
// request needs it. Finished transfers are posted to the main thread and seen at the next
// integration step. One multi handle keeps connections alive and reuses them; transfers run
// in parallel without a cap of ours. TLS verification (peer and host) is always on.
//
// file:// and jar:file:// addresses are read by a LocalFileReader on its own thread, so a big
// package entry never holds up network transfers.
//
// libcurl itself (CurlLibrary), the multi handle and the I/O thread are made when the first
// network request goes out: a run that only reads local files never loads libcurl. Without
// libcurl every network request fails naming the missing library and what to install.
#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/engine/web/CurlHandlePool.h"
#include "platform/engine/web/LocalFileReader.h"
#include "platform/engine/web/WebBackend.h"

namespace engine::web {

class CurlTransfer;

class CurlWebBackend final : public WebBackend {
public:
    explicit CurlWebBackend(MainThreadQueue& mainThread);
    // Aborts what is in flight and joins the I/O thread.
    ~CurlWebBackend() override;

    // Trusts the certificates in this PEM file in addition to the system's, for transfers
    // started from now on. Throws std::runtime_error naming the file when it cannot be read.
    void SetExtraCaFile(const std::string& path);
    // The body bound, connect and stall limits and the extra CA file of transfers started
    // from now on. Throws std::runtime_error naming the CA file when it cannot be read.
    void SetNetSettings(const NetSettings& settings) override;

private:
    void StartTransfer(OutgoingRequest request) override;
    void CancelTransfer(uint64_t id) override;

    struct Command {
        bool cancel = false;
        OutgoingRequest request;  // for a start
        uint64_t id = 0;          // for a cancel
        std::shared_ptr<const std::string> caBundle;
        NetSettings limits;
    };
    // Main thread: loads libcurl and starts the I/O thread the first time; false (and `error`
    // set) when libcurl cannot be used.
    bool StartCurl(std::string& error);
    void Push(Command command);
    void Run();  // the I/O thread
    void Begin(Command& command);
    void Forget(uint64_t id);
    // Both post without waking the main thread; ReportFinished answers whether it posted any
    // answer (progress alone wakes nobody).
    bool ReportFinished();
    void ReportProgress();

    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    std::thread thread_;
    LocalFileReader files_;

    std::mutex mutex_;  // guards commands_ and stopping_
    std::vector<Command> commands_;
    bool stopping_ = false;

    // I/O thread only. The pool outlives the transfers, which give their handles back to it.
    CurlHandlePool handles_;
    std::unordered_map<uint64_t, std::unique_ptr<CurlTransfer>> transfers_;

    // Main thread: the bundle new transfers use, and every bundle handed out so far; they
    // stay alive until the multi handle (whose cached connections may point at them) is gone.
    std::shared_ptr<const std::string> caBundle_;
    std::string caFile_;  // the extra CA file caBundle_ was made with
    bool caFromSettings_ = false;
    std::vector<std::shared_ptr<const std::string>> caBundles_;
};

}  // namespace engine::web
