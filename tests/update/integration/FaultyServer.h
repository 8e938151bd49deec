#pragma once
// A small HTTP/1.1 file server on loopback that misbehaves on purpose: each GET is first shown
// to a plan that may answer it with an error status, ignore its range (200 and the whole
// file), break the connection in the middle of the body, send fewer bytes than the range
// asked for (with headers that agree, so the transport itself sees nothing wrong), or act as
// a hostile network does:
//   HugeBody    claims 10 GiB (Content-Length) and streams zeros until the client hangs up
//   Silent      reads the request and never answers
//   Trickle     answers one byte every 1.5 s
//   WrongBytes  the right status, length and Content-Range, other bytes
//   OtherRange  a 206 naming and carrying the range one byte further on
//   StaleTotal  what a stale cache holding a shorter old copy answers: a 206 cut to the old
//               total that its Content-Range names, or 416 past it
// Keeps connections alive; one thread per connection.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct ServedRequest {
    std::string path;
    bool ranged = false;
    int64_t first = 0;
    int64_t last = 0;
};

enum class Fault {
    None,
    Status500,
    Status503,
    IgnoreRange,
    ResetMidBody,
    ShortBody,
    HugeBody,
    Silent,
    Trickle,
    WrongBytes,
    OtherRange,
    StaleTotal,
    Count
};

class FaultyServer {
public:
    // Serves the files under `root`; `plan` is asked about every request (with its index).
    FaultyServer(std::string root, std::function<Fault(const ServedRequest&, int index)> plan);
    ~FaultyServer();
    FaultyServer(const FaultyServer&) = delete;
    FaultyServer& operator=(const FaultyServer&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int requests() const { return count_; }
    // How many requests got each fault.
    int faults(Fault fault) const;

private:
    void Accept();
    void Serve(int fd);
    // Answers of the hostile kinds; false when the connection is finished.
    bool ServeHostile(int fd, Fault fault, const ServedRequest& request, const std::string& file);
    // Waits about `ms`, false once the server stops or the client has hung up.
    bool Pause(int fd, int ms);
    Fault Decide(const ServedRequest& request);

    std::string root_;
    std::function<Fault(const ServedRequest&, int)> plan_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> count_{0};
    mutable std::mutex mutex_;
    std::vector<int> faults_;
    std::vector<int> connections_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

}  // namespace testing_support
