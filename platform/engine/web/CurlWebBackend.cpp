#include "platform/engine/web/CurlWebBackend.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/web/CurlLibrary.h"
#include "platform/engine/web/CurlTransfer.h"
#include "platform/engine/web/WebText.h"

namespace engine::web {

namespace {

std::string ReadWholeFile(const std::string& path, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + what + " '" + path + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The CA bundle libcurl was built to trust (Debian: /etc/ssl/certs/ca-certificates.crt).
std::string SystemCaFile() {
    CURL* probe = curl_easy_init();
    if (probe == nullptr) return {};
    char* path = nullptr;
    curl_easy_getinfo(probe, CURLINFO_CAINFO, &path);
    std::string result = path != nullptr ? path : "";
    curl_easy_cleanup(probe);
    return result;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

CurlWebBackend::CurlWebBackend(MainThreadQueue& mainThread)
    : WebBackend(mainThread),
      files_([this](uint64_t id, WebResponse response) { PostResponse(id, std::move(response)); }) {}

bool CurlWebBackend::StartCurl(std::string& error) {
    if (multi_ != nullptr) return true;
    if (!CurlLibrary::Load()) {
        error = CurlLibrary::Error();
        return false;
    }
    static CurlGlobal global;  // once per process, before the first handle
    multi_ = curl_multi_init();
    share_ = curl_share_init();
    if (multi_ == nullptr || share_ == nullptr) {
        if (multi_ != nullptr) curl_multi_cleanup(multi_);
        if (share_ != nullptr) curl_share_cleanup(share_);
        multi_ = nullptr;
        share_ = nullptr;
        error = "curl cannot make a multi handle (out of memory?)";
        return false;
    }
    // Used by the I/O thread alone, so the share needs no lock callbacks.
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    // Keep idle connections for reuse even when few transfers are running.
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, 64L);
    thread_ = std::thread([this] { Run(); });
    return true;
}

CurlWebBackend::~CurlWebBackend() {
    if (multi_ == nullptr) return;  // libcurl was never needed
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    // The transfers are gone with the I/O thread; the idle handles still hold the share, and a
    // share in use is never freed.
    handles_.Clear();
    curl_multi_cleanup(multi_);
    curl_share_cleanup(share_);
    // The base class then finishes every request still in flight as aborted.
}

void CurlWebBackend::SetExtraCaFile(const std::string& path) {
    // The extra certificates ADD to the system's: one PEM text holding the system bundle followed
    // by the extra file, given to curl in memory (CURLOPT_CAINFO_BLOB) — a combined CA file that
    // never touches the disk.
    std::string pem = ReadWholeFile(path, "extra CA file");
    if (pem.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
        throw std::runtime_error("extra CA file '" + path + "' holds no PEM certificate");
    // The system bundle's path is libcurl's own setting.
    if (!CurlLibrary::Load())
        throw std::runtime_error("extra CA file '" + path + "' cannot be used: " + CurlLibrary::Error());
    std::string system = SystemCaFile();
    std::string combined = system.empty() ? std::string() : ReadWholeFile(system, "system CA bundle");
    if (!combined.empty() && combined.back() != '\n') combined += '\n';
    combined += pem;
    caBundle_ = std::make_shared<const std::string>(std::move(combined));
    caBundles_.push_back(caBundle_);
    caFile_ = path;
}

void CurlWebBackend::SetNetSettings(const NetSettings& settings) {
    // A CA file given to SetExtraCaFile directly stays until settings name another.
    if (settings.extraCaFile.empty()) {
        if (caFromSettings_) {
            caBundle_.reset();
            caFile_.clear();
        }
    } else if (settings.extraCaFile != caFile_) {
        SetExtraCaFile(settings.extraCaFile);
    }
    caFromSettings_ = !settings.extraCaFile.empty();
    WebBackend::SetNetSettings(settings);
}

void CurlWebBackend::StartTransfer(OutgoingRequest request) {
    if (IsLocalAddress(request.url)) {
        files_.Read(request.id, request.url);
        return;
    }
    std::string error;
    if (!StartCurl(error)) {
        PostResponse(
            request.id,
            WebResponse{WebResult::ConnectionError, "'" + request.url + "' cannot be requested: " + error, 0, {}, {}});
        return;
    }
    Command c;
    c.request = std::move(request);
    c.caBundle = caBundle_;
    c.limits = netSettings();
    Push(std::move(c));
}

void CurlWebBackend::CancelTransfer(uint64_t id) {
    files_.Cancel(id);
    if (multi_ == nullptr) return;  // no network transfer was ever started
    Command c;
    c.cancel = true;
    c.id = id;
    Push(std::move(c));
}

void CurlWebBackend::Push(Command command) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(std::move(command));
    }
    curl_multi_wakeup(multi_);
}

void CurlWebBackend::Run() {
    for (;;) {
        std::vector<Command> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            batch.swap(commands_);
        }
        for (auto& c : batch) {
            if (c.cancel)
                Forget(c.id);
            else
                Begin(c);
        }
        int running = 0;
        curl_multi_perform(multi_, &running);
        // One wake-up for the answers this pass posted, not one per transfer; progress alone
        // wakes nobody (a waiting frame has nothing to do with it until an answer is in).
        if (ReportFinished()) WakeWaiters();
        ReportProgress();
        // Sleeps until a socket is ready, a curl timer is due, or Push() wakes it.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(multi_, t->handle());
    transfers_.clear();
}

void CurlWebBackend::Begin(Command& c) {
    uint64_t id = c.request.id;
    std::string url = c.request.url;
    try {
        auto t =
            std::make_unique<CurlTransfer>(std::move(c.request), std::move(c.caBundle), c.limits, share_, handles_);
        CURLMcode mc = curl_multi_add_handle(multi_, t->handle());
        if (mc != CURLM_OK)
            throw std::runtime_error(std::string("curl cannot start '") + url + "': " + curl_multi_strerror(mc));
        transfers_.emplace(id, std::move(t));
    } catch (const std::exception& e) {
        PostResponse(id, WebResponse{WebResult::ConnectionError, e.what(), 0, {}, {}});
    }
}

void CurlWebBackend::Forget(uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(multi_, it->second->handle());
    transfers_.erase(it);
}

bool CurlWebBackend::ReportFinished() {
    bool posted = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CurlTransfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        CURLcode code = msg->data.result;  // msg is invalid once the handle is removed
        uint64_t id = t->id();
        PostResponse(id, t->Finish(code), false);
        Forget(id);
        posted = true;
    }
    return posted;
}

void CurlWebBackend::ReportProgress() {
    for (auto& [id, t] : transfers_) {
        uint64_t downloaded = 0;
        int64_t total = -1;
        if (t->TakeProgress(downloaded, total)) PostProgress(id, downloaded, total, false);
    }
}

}  // namespace engine::web
