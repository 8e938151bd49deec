#pragma once
// A minimal HTTP server on a loopback port for tests that need a Date header nginx never
// sends: every request is answered "200 OK" with the given Date value (or none), then the
// connection is closed. It runs on its own thread until destroyed.
#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace services_test {

class DateHeaderServer {
public:
    explicit DateHeaderServer(std::optional<std::string> date);
    ~DateHeaderServer();
    DateHeaderServer(const DateHeaderServer&) = delete;
    DateHeaderServer& operator=(const DateHeaderServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    void Serve();

    std::optional<std::string> date_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace services_test
