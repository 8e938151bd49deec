#pragma once
// A small development content server: HTTP/1.1 GET and HEAD of the files below one folder,
// with single byte ranges (206, 416), 404 for anything missing or outside the folder, and
// keep-alive connections, each served on a thread of its own. Enough for the host's hot
// update against a local folder; not meant to face the internet.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvane::tools {

class ContentServer {
public:
    // Binds `host:port` (port 0: any free port) and starts accepting. Throws std::runtime_error
    // naming the address when it cannot listen, or the folder when it is not one.
    ContentServer(std::filesystem::path root, const std::string& host, int port);
    ~ContentServer();  // stops accepting and waits for every connection to end
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const;
    uint64_t requestCount() const { return requests_; }

    // The answer's status, and for 200/206 the range [first, last] of a file of `size` bytes,
    // for the value of a Range header ("" when there is none). Public for tests.
    struct RangeAnswer {
        int status = 200;
        uint64_t first = 0;
        uint64_t last = 0;
    };
    static RangeAnswer ParseRange(const std::string& header, uint64_t size);
    // The file under `root` for a request target, or "" when it is not a plain path inside it.
    static std::filesystem::path Resolve(const std::filesystem::path& root, const std::string& target);

private:
    void AcceptLoop();
    void Serve(int fd);

    std::filesystem::path root_;
    std::string host_;
    int port_ = 0;
    int listenFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<uint64_t> requests_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<int> openFds_;
};

}  // namespace corvane::tools
