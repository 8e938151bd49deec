/*
 * Answers HTTP requests one at a time on a background thread, with a fixed reply whose Date line
 * is optional. The constructor binds, listens and learns its port before it starts the thread, so
 * the URL can be used as soon as the object exists. The thread and the destructor share the stop
 * flag and the listening socket.
 */
#include "tests/services/net/DateHeaderServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace services_test {

DateHeaderServer::DateHeaderServer(std::optional<std::string> date) : date_(std::move(date)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("cannot make a listening socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is still 0, so the system picks a free one and getsockname reads it back.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(listener_);
        throw std::runtime_error("cannot listen on a loopback port");
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

DateHeaderServer::~DateHeaderServer() {
    // Serve sees the flag after its current wait or client. Joining before close keeps the thread
    // from polling a closed descriptor.
    stopping_ = true;
    thread_.join();
    close(listener_);
}

void DateHeaderServer::Serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        std::string request;
        char buf[4096];
        // Headers may arrive in several pieces, so reading goes on to the blank line. Silence for
        // 2 seconds or a closed connection ends it, and the answer is written anyway.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd c{fd, POLLIN, 0};
            if (poll(&c, 1, 2000) <= 0) break;
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        std::string answer = "HTTP/1.1 200 OK\r\n";
        if (date_) answer += "Date: " + *date_ + "\r\n";
        answer += "Content-Length: 2\r\nConnection: close\r\n\r\nok";
        ssize_t sent = write(fd, answer.data(), answer.size());
        (void)sent;
        close(fd);
    }
}

}  // namespace services_test
