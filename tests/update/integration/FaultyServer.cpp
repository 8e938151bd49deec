/*
 * Accepts loopback connections on one thread and gives each its own worker, which loops over the
 * requests of that connection. For each request Serve parses the head, loads the file, lets Decide
 * pick and count a fault, and then either builds the answer itself or hands over to ServeHostile.
 * Workers, connections and fault counts are shared under mutex_, while stopping_ and count_ are
 * atomics. Shutdown relies on waking threads blocked in accept or recv by shutting their sockets
 * down.
 */
#include "tests/update/integration/FaultyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return; otherwise SIGPIPE could end the whole test process.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Each line in `headers` must bring its own "\r\n", because the blank line that ends the head is
// added right behind it.
std::string Answer(int status, const char* reason, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n" + headers + "\r\n" + body;
}

}  // namespace

FaultyServer::FaultyServer(std::string root, std::function<Fault(const ServedRequest&, int)> plan)
    : root_(std::move(root)), plan_(std::move(plan)), faults_(static_cast<size_t>(Fault::Count), 0) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 64) != 0)
        throw std::runtime_error("FaultyServer: cannot listen on loopback");
    // The address was bound with port 0, so the kernel chose a free port; it has to be read back
    // for baseUrl.
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, since the thread uses the listening socket at once.
    acceptor_ = std::thread([this] { Accept(); });
}

FaultyServer::~FaultyServer() {
    // Set before the shutdown, so that the accept woken by it finds the loop condition false.
    stopping_ = true;
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    // Only the acceptor adds to workers_ and connections_, so both are final after this join.
    acceptor_.join();
    {
        // Released before the workers are joined: one that is inside Decide still needs the mutex
        // to finish.
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : connections_) shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : workers_) t.join();
}

int FaultyServer::faults(Fault fault) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_[static_cast<size_t>(fault)];
}

void FaultyServer::Accept() {
    while (!stopping_) {
        int fd = accept(listen_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.push_back(fd);
        workers_.emplace_back([this, fd] { Serve(fd); });
    }
}

Fault FaultyServer::Decide(const ServedRequest& request) {
    const int index = count_++;
    // Called without the lock, so connections may run the plan at the same moment; a plan with its
    // own state must guard it. Requests for absent files never get here and use up no index.
    Fault fault = plan_ ? plan_(request, index) : Fault::None;
    std::lock_guard<std::mutex> lock(mutex_);
    ++faults_[static_cast<size_t>(fault)];
    return fault;
}

void FaultyServer::Serve(int fd) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
        size_t end;
        while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) {
                close(fd);
                return;
            }
            buffer.append(chunk, static_cast<size_t>(n));
        }
        std::istringstream head(buffer.substr(0, end));
        // Bytes behind the head stay in the buffer as the start of the next request on this
        // connection.
        buffer.erase(0, end + 4);
        std::string method, target, line;
        head >> method >> target;
        ServedRequest request{target};
        while (std::getline(head, line)) {
            if (line.rfind("Range: bytes=", 0) == 0 || line.rfind("range: bytes=", 0) == 0) {
                request.ranged = true;
                // 13 is the length of "Range: bytes=". "Range: bytes=0-65535" gives first 0 and
                // last 65535, both inclusive.
                std::sscanf(line.c_str() + 13, "%ld-%ld", &request.first, &request.last);
            }
        }
        std::ifstream in(root_ + target, std::ios::binary);
        if (!in) {
            if (!SendAll(fd, Answer(404, "Not Found", "", "no such file: " + target))) break;
            continue;
        }
        const std::string file((std::istreambuf_iterator<char>(in)), {});
        const Fault fault = Decide(request);
        // Depends on the order of the enum: HugeBody and the values after it belong to
        // ServeHostile, the earlier ones are answered below.
        if (fault >= Fault::HugeBody) {
            if (!ServeHostile(fd, fault, request, file)) break;
            continue;
        }
        std::string answer;
        if (fault == Fault::Status500)
            answer = Answer(500, "Internal Server Error", "", "server error");
        else if (fault == Fault::Status503)
            answer = Answer(503, "Service Unavailable", "", "try again");
        else if (!request.ranged || fault == Fault::IgnoreRange)
            answer = Answer(200, "OK", "", file);
        else {
            // A range may reach past the end of the file: 0-65535 of a 100-byte file becomes 0-99.
            const int64_t last = std::min<int64_t>(request.last, static_cast<int64_t>(file.size()) - 1);
            std::string body =
                file.substr(static_cast<size_t>(request.first), static_cast<size_t>(last - request.first + 1));
            if (fault == Fault::ShortBody) body.pop_back();
            // Computed from the body after any cut, so a short answer agrees with itself: 0-65535
            // of 196608 bytes is sent as "bytes 0-65534/196608".
            const std::string range = "Content-Range: bytes " + std::to_string(request.first) + "-" +
                                      std::to_string(request.first + static_cast<int64_t>(body.size()) - 1) + "/" +
                                      std::to_string(file.size()) + "\r\n";
            answer = Answer(206, "Partial Content", range, body);
            if (fault == Fault::ResetMidBody) {
                // Half the answer, then a reset instead of the rest.
                SendAll(fd, answer.substr(0, answer.size() - body.size() / 2));
                // Lingering for zero seconds makes the close below send a reset instead of an
                // orderly end. Content-Length still named the full body.
                linger hard{1, 0};
                setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                break;
            }
        }
        if (!SendAll(fd, answer)) break;
    }
    close(fd);
}

bool FaultyServer::Pause(int fd, int ms) {
    // Waits in slices of 50 ms so that a stop or a hang-up is noticed soon, even within a long
    // pause.
    for (int waited = 0; waited < ms; waited += 50) {
        if (stopping_) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char c;
            // Peeking leaves a waiting request in the socket for Serve; a result of 0 means that
            // the client closed its side.
            if (recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return false;
        }
    }
    return !stopping_;
}

bool FaultyServer::ServeHostile(int fd, Fault fault, const ServedRequest& request, const std::string& file) {
    const auto size = static_cast<int64_t>(file.size());
    const int64_t first = request.ranged ? request.first : 0;
    // Both ends are inclusive; a request without a range covers the whole file.
    const int64_t last = request.ranged ? std::min(request.last, size - 1) : size - 1;
    const std::string total = "/" + std::to_string(size) + "\r\n";
    auto range = [&](int64_t a, int64_t b, const std::string& of) {
        return "Content-Range: bytes " + std::to_string(a) + "-" + std::to_string(b) + of;
    };
    auto part = [&](int64_t a, int64_t b) {
        return file.substr(static_cast<size_t>(a), static_cast<size_t>(b - a + 1));
    };
    switch (fault) {
        case Fault::HugeBody: {
            // Written by hand because Answer would take Content-Length from the real body.
            const std::string head =
                std::string(request.ranged ? "HTTP/1.1 206 Partial Content\r\n" + range(first, last, total)
                                           : "HTTP/1.1 200 OK\r\n") +
                "Content-Length: 10737418240\r\n\r\n";
            if (!SendAll(fd, head)) return false;
            const std::string zeros(65536, '\0');
            while (!stopping_ && SendAll(fd, zeros)) {
            }
            // The promised length is never reached, so the connection cannot carry another answer.
            return false;
        }
        case Fault::Silent:
            while (Pause(fd, 1000)) {
            }
            return false;
        case Fault::Trickle: {
            const std::string answer = Answer(206, "Partial Content", range(first, last, total), part(first, last));
            // The status line and headers trickle too, not just the body.
            for (char c : answer)
                if (!SendAll(fd, std::string(1, c)) || !Pause(fd, 1500)) return false;
            return true;
        }
        case Fault::WrongBytes: {
            std::string body = part(first, last);
            // Inverting the bits changes every byte, so none is right by chance, and the length
            // stays the same.
            for (char& c : body) c = static_cast<char>(~c);
            return SendAll(fd, Answer(206, "Partial Content", range(first, last, total), body));
        }
        case Fault::OtherRange: {
            // The bytes one further on, or one back; a file with no other range of that length
            // gets its own bytes under another range's name.
            const int64_t shift = last + 1 < size ? 1 : -1;
            const bool fits = first + shift >= 0;
            return SendAll(fd, Answer(206, "Partial Content", range(first + shift, last + shift, total),
                                      fits ? part(first + shift, last + shift) : part(first, last)));
        }
        case Fault::StaleTotal: {
            // With 100 bytes now, the old copy has 50: 0-79 is answered as 0-49/50, and 60-79 gets
            // the 416. Testing `first` beforehand keeps `end` from falling below it.
            const int64_t old = size / 2;
            const std::string oldTotal = "/" + std::to_string(old) + "\r\n";
            if (first >= old)
                return SendAll(fd, Answer(416, "Range Not Satisfiable",
                                          "Content-Range: bytes */" + std::to_string(old) + "\r\n", ""));
            const int64_t end = std::min(last, old - 1);
            return SendAll(fd, Answer(206, "Partial Content", range(first, end, oldTotal), part(first, end)));
        }
        default:
            return false;
    }
}

}  // namespace testing_support
