#pragma once
// A small development content server: HTTP/1.1 GET and HEAD of the files below one folder,
// with single byte ranges (206, 416), 404 for anything missing or outside the folder, 400 for a
// malformed request, and keep-alive connections. Enough for the host's hot update against a
// local folder; not meant to face the internet, but nothing a client does ends it.
//
// Connections are served by a fixed pool of `maxConnections` threads; more connections wait in
// the listen queue until one is free. A connection is closed when its next request's head has
// not arrived in full within `idleSeconds` (an idle or slow client), or when a send makes no
// progress for `stallSeconds`. A finished connection releases its socket and its thread goes
// back to the pool, so threads and memory stay flat however many clients come and go.
//
// Every answered request is reported to `requestLog` (called on the connection's thread) as one
// line: method, path, range ("-" without one), status, body bytes sent.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/HttpRequestHead.h"

namespace corvane::tools {

struct ContentServerOptions {
    size_t maxConnections = 64;
    double idleSeconds = 15;
    double stallSeconds = 30;
    std::function<void(const std::string& line)> requestLog;
};

class ContentServer {
public:
    // Binds `host:port` (port 0: any free port) and starts accepting. Throws std::runtime_error
    // naming the address when it cannot listen, or the folder when it is not one.
    ContentServer(std::filesystem::path root, const std::string& host, int port, ContentServerOptions options = {});
    ~ContentServer();  // stops accepting, ends every connection and waits for the threads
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
    struct Answered {
        int status = 0;
        uint64_t bytes = 0;
        bool ok = true;  // false: the connection cannot go on
    };

    void Listen(const std::string& host, int port);
    void AcceptLoop();
    void WorkerLoop();
    void ServeConnection(int fd);
    // Reads up to the end of the next request head into `buffer`; false when the client closed,
    // went quiet for idleSeconds, sent too much, or the server stops.
    bool ReadHead(int fd, std::string& buffer, size_t& headEnd);
    Answered Answer(int fd, const HttpRequestHead& request, bool keepAlive);
    Answered SendFile(int fd, const HttpRequestHead& request, const std::filesystem::path& file, bool keepAlive);
    Answered SendSimple(int fd, const std::string& method, int status, const std::string& extraHeaders,
                        const std::string& body, bool keepAlive);
    void LogRequest(const std::string& method, const std::string& target, const std::string& range,
                    const Answered& answer);

    std::filesystem::path root_;
    std::string host_;
    int port_ = 0;
    int listenFd_ = -1;
    ContentServerOptions options_;
    std::atomic<bool> stopping_{false};
    std::atomic<uint64_t> requests_{0};
    std::thread acceptor_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> waiting_;   // accepted, not yet taken by a worker
    std::vector<int> openFds_;  // taken by a worker
};

}  // namespace corvane::tools
