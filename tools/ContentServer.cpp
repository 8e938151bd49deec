#include "tools/ContentServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

namespace corvane::tools {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxHeader = 16 * 1024;

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::string PercentDecode(const std::string& s, bool& ok) {
    std::string out;
    ok = true;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            ok = false;
            return "";
        }
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

bool ParseNumber(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 19 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stoull(s);
    return true;
}

}  // namespace

ContentServer::RangeAnswer ContentServer::ParseRange(const std::string& header, uint64_t size) {
    RangeAnswer a{200, 0, size == 0 ? 0 : size - 1};
    const std::string h = Trim(header);
    if (h.empty()) return a;
    // Only single ranges are served; anything else is answered with the whole file, as a
    // server that ignores Range may do.
    if (h.rfind("bytes=", 0) != 0 || h.find(',') != std::string::npos) return a;
    const std::string spec = Trim(h.substr(6));
    const size_t dash = spec.find('-');
    if (dash == std::string::npos) return a;
    const std::string from = Trim(spec.substr(0, dash)), to = Trim(spec.substr(dash + 1));
    uint64_t first = 0, last = 0;
    if (from.empty()) {  // the last N bytes
        if (!ParseNumber(to, last) || last == 0) return {416, 0, 0};
        if (size == 0) return {416, 0, 0};
        first = last >= size ? 0 : size - last;
        return {206, first, size - 1};
    }
    if (!ParseNumber(from, first)) return a;
    if (to.empty())
        last = size == 0 ? 0 : size - 1;
    else if (!ParseNumber(to, last) || last < first)
        return a;
    if (first >= size) return {416, 0, 0};
    return {206, first, std::min(last, size - 1)};
}

fs::path ContentServer::Resolve(const fs::path& root, const std::string& target) {
    std::string path = target.substr(0, target.find_first_of("?#"));
    bool ok = false;
    path = PercentDecode(path, ok);
    if (!ok || path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos)
        return {};
    fs::path result = root;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") return {};
        if (!part.empty() && part != ".") result /= part;
        start = end + 1;
    }
    return result;
}

ContentServer::ContentServer(fs::path root, const std::string& host, int port) : root_(std::move(root)), host_(host) {
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) throw std::runtime_error("the folder \"" + root_.string() + "\" does not exist");
    root_ = fs::canonical(root_);
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error(std::string("cannot make a socket: ") + std::strerror(errno));
    int on = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        ::close(listenFd_);
        throw std::runtime_error("\"" + host + "\" is not an IPv4 address to listen on");
    }
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0) {
        const std::string why = std::strerror(errno);
        ::close(listenFd_);
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + why);
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

ContentServer::~ContentServer() {
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    ::close(listenFd_);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
        threads.swap(connections_);
    }
    for (auto& t : threads) t.join();
}

std::string ContentServer::baseUrl() const { return "http://" + host_ + ":" + std::to_string(port_); }

void ContentServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            ::close(fd);
            break;
        }
        openFds_.push_back(fd);
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

void ContentServer::Serve(int fd) {
    std::string buffer;
    char chunk[64 * 1024];
    bool keepAlive = true;
    while (keepAlive && !stopping_) {
        size_t headerEnd;
        while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (buffer.size() > kMaxHeader) goto done;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) goto done;
            buffer.append(chunk, static_cast<size_t>(n));
        }
        {
            const std::string head = buffer.substr(0, headerEnd);
            buffer.erase(0, headerEnd + 4);
            ++requests_;
            std::map<std::string, std::string> headers;
            size_t lineEnd = head.find("\r\n");
            const std::string requestLine = head.substr(0, lineEnd);
            while (lineEnd != std::string::npos) {
                const size_t next = head.find("\r\n", lineEnd + 2);
                const std::string line =
                    head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
                if (const size_t colon = line.find(':'); colon != std::string::npos)
                    headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
                lineEnd = next;
            }
            const size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
            const std::string method = requestLine.substr(0, s1);
            const std::string target = s1 == s2 ? "" : requestLine.substr(s1 + 1, s2 - s1 - 1);
            const std::string version = requestLine.substr(s2 + 1);
            keepAlive = version == "HTTP/1.1" ? Lower(headers["connection"]) != "close"
                                              : Lower(headers["connection"]) == "keep-alive";
            if (headers.count("content-length") && headers["content-length"] != "0") keepAlive = false;
            const std::string conn = keepAlive ? "keep-alive" : "close";

            auto reply = [&](int status, const char* reason, const std::string& extra, const std::string& body) {
                std::string r = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nServer: corvane-serve\r\n" +
                                "Connection: " + conn + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                                extra + "\r\n";
                if (method != "HEAD") r += body;
                return SendAll(fd, r.data(), r.size());
            };
            if (method != "GET" && method != "HEAD") {
                if (!reply(405, "Method Not Allowed", "Allow: GET, HEAD\r\n", "")) break;
                continue;
            }
            const fs::path file = Resolve(root_, target);
            std::error_code ec;
            if (file.empty() || !fs::is_regular_file(file, ec)) {
                if (!reply(404, "Not Found", "Content-Type: text/plain\r\n", "not found\n")) break;
                continue;
            }
            const uint64_t size = fs::file_size(file, ec);
            const RangeAnswer range = ParseRange(headers.count("range") ? headers["range"] : "", size);
            if (range.status == 416) {
                if (!reply(416, "Range Not Satisfiable", "Content-Range: bytes */" + std::to_string(size) + "\r\n", ""))
                    break;
                continue;
            }
            const uint64_t length = size == 0 ? 0 : range.last - range.first + 1;
            std::string head2 =
                "HTTP/1.1 " + std::string(range.status == 206 ? "206 Partial Content" : "200 OK") +
                "\r\nServer: corvane-serve\r\nConnection: " + conn +
                "\r\nAccept-Ranges: bytes\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                std::to_string(length) + "\r\n";
            if (range.status == 206)
                head2 += "Content-Range: bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) +
                         "/" + std::to_string(size) + "\r\n";
            head2 += "\r\n";
            if (!SendAll(fd, head2.data(), head2.size())) break;
            if (method == "HEAD" || length == 0) continue;
            std::ifstream in(file, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(range.first));
            uint64_t left = length;
            bool ok = true;
            while (left > 0 && ok) {
                const size_t want = static_cast<size_t>(std::min<uint64_t>(left, sizeof chunk));
                in.read(chunk, static_cast<std::streamsize>(want));
                const size_t got = static_cast<size_t>(in.gcount());
                if (got == 0) break;
                ok = SendAll(fd, chunk, got);
                left -= got;
            }
            if (!ok || left > 0) break;  // a file that shrank under us ends the connection
        }
    }
done:
    std::lock_guard<std::mutex> lock(mutex_);
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    ::close(fd);
}

}  // namespace corvane::tools
