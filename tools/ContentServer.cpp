/*
 * Serves files over HTTP with one accepting thread and a fixed pool of workers. AcceptLoop puts
 * each new socket in waiting_; a worker moves it to openFds_ and stays with it in ServeConnection,
 * which reads a head, answers it and logs it until the connection ends. mutex_ guards both lists,
 * and changed_ signals new connections to workers and free room to the acceptor. stopping_ tells
 * all the loops to end, and the destructor joins the threads before the members go away.
 */
#include "tools/ContentServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/engine/web/WebText.h"

namespace corvane::tools {

namespace fs = std::filesystem;

namespace {

// Tested before each read of up to 4096 bytes, so the buffer can reach 20480 bytes before a head
// without an end is given up.
constexpr size_t kMaxHeader = 16 * 1024;
constexpr size_t kChunk = 64 * 1024;
constexpr int kPollSliceMs = 200;  // how often a waiting thread looks at the stop flag

using Clock = std::chrono::steady_clock;

// Sends everything; a send that makes no progress within the socket's send time-out fails.
bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the whole process. A send may take only part of the data,
        // hence the loop.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The status line and the headers every answer starts with.
std::string StatusHead(int status, bool keepAlive) {
    // The header block is left open: the caller adds its own lines and the empty line that ends
    // it.
    return "HTTP/1.1 " + std::to_string(status) + " " + engine::web::ReasonPhrase(status) +
           "\r\nServer: corvane-serve\r\nConnection: " + (keepAlive ? "keep-alive" : "close") + "\r\n";
}

// What a client sent, fit for one log line: control characters shown as '?', at most 200 bytes.
std::string Printable(const std::string& s) {
    std::string out = s.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out.empty() ? "-" : out;
}

// Decodes %XX escapes: "a%20b" gives "a b", and a plus sign stays a plus sign. A cut-off or
// non-hex escape such as "%2" clears ok and yields an empty string.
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

// Accepts plain digits only, with no sign or space. Nineteen digits are at most
// 9999999999999999999, which fits in 64 bits, so stoull cannot overflow; longer input is refused,
// and out is left alone on failure.
bool ParseNumber(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 19 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stoull(s);
    return true;
}

}  // namespace

// For a file of 1000 bytes, "bytes=0-99" gives 206 with 0 to 99, "bytes=900-5000" is cut to 900 to
// 999, "bytes=1000-" gives 416, and the malformed "bytes=5-2" gives 200 with the whole file.
ContentServer::RangeAnswer ContentServer::ParseRange(const std::string& header, uint64_t size) {
    RangeAnswer a{200, 0, size == 0 ? 0 : size - 1};
    const std::string h(engine::web::TrimSpacesAndTabs(header));
    if (h.empty()) return a;
    // Only single ranges are served; anything else is answered with the whole file, as a
    // server that ignores Range may do.
    if (h.rfind("bytes=", 0) != 0 || h.find(',') != std::string::npos) return a;
    const std::string spec(engine::web::TrimSpacesAndTabs(std::string_view(h).substr(6)));
    const size_t dash = spec.find('-');
    if (dash == std::string::npos) return a;
    const std::string from(engine::web::TrimSpacesAndTabs(std::string_view(spec).substr(0, dash)));
    const std::string to(engine::web::TrimSpacesAndTabs(std::string_view(spec).substr(dash + 1)));
    uint64_t first = 0, last = 0;
    // Here last holds a count, not a position: of 1000 bytes, "bytes=-200" gives 800 to 999, and
    // "bytes=-5000" gives the whole file, still as 206.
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
    // This also catches every start in an empty file, so a 206 answer has at least one byte and
    // size - 1 below cannot wrap.
    if (first >= size) return {416, 0, 0};
    return {206, first, std::min(last, size - 1)};
}

// Builds the path part by part: "/a//./b.txt?v=1" loses its query, and its empty and "." parts are
// skipped, giving a/b.txt under root. A target of "/" gives root itself, which Answer then rejects
// as not a regular file.
fs::path ContentServer::Resolve(const fs::path& root, const std::string& target) {
    std::string path = target.substr(0, target.find_first_of("?#"));
    bool ok = false;
    // Decoding comes before the split so that "%2e%2e" is seen as ".." and "%2F" as a separator.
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
        // A part holds no slash, so the append cannot replace the path built so far.
        if (!part.empty() && part != ".") result /= part;
        start = end + 1;
    }
    return result;
}

ContentServer::ContentServer(fs::path root, const std::string& host, int port, ContentServerOptions options)
    : root_(std::move(root)), host_(host), options_(std::move(options)) {
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) throw std::runtime_error("the folder \"" + root_.string() + "\" does not exist");
    // The canonical path is absolute, so a later change of the working directory does not move the
    // served folder.
    root_ = fs::canonical(root_);
    // With zero, no worker would exist and the acceptor's wait for room could never succeed.
    if (options_.maxConnections == 0) throw std::runtime_error("the server needs at least one connection at a time");
    Listen(host, port);
    try {
        for (size_t i = 0; i < options_.maxConnections; ++i) workers_.emplace_back([this] { WorkerLoop(); });
        // Started last, so that the pool exists before connections arrive. If this throws, there
        // is no acceptor to join in the handler.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    } catch (const std::system_error& e) {
        stopping_ = true;
        changed_.notify_all();
        for (auto& t : workers_) t.join();
        ::close(listenFd_);
        throw std::runtime_error("cannot start " + std::to_string(options_.maxConnections) +
                                 " connection threads: " + e.what() + " (ask for fewer connections)");
    }
}

void ContentServer::Listen(const std::string& host, int port) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error(std::string("cannot make a socket: ") + std::strerror(errno));
    int on = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // A constructor that throws gets no destructor call, so each failure path from here on closes
    // the socket itself.
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        ::close(listenFd_);
        throw std::runtime_error("\"" + host + "\" is not an IPv4 address to listen on");
    }
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 128) != 0) {
        // Saved before close, which may overwrite errno.
        const std::string why = std::strerror(errno);
        ::close(listenFd_);
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + why);
    }
    // Asks the system for the bound address, because with port 0 it picks the port; port_ and
    // baseUrl then show the real one.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
}

// The order matters. The acceptor is joined before its socket is closed and before waiting_ is
// emptied, so it can neither poll a closed descriptor nor queue another connection. The workers
// are joined last, once their sockets have been shut down.
ContentServer::~ContentServer() {
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    ::close(listenFd_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A worker may be blocked on its socket: shutdown makes the call return, and the worker
        // closes the descriptor itself. Waiting sockets have no worker, so they are closed here.
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
        for (int fd : waiting_) ::close(fd);
        waiting_.clear();
    }
    changed_.notify_all();
    for (auto& t : workers_) t.join();
}

std::string ContentServer::baseUrl() const { return "http://" + host_ + ":" + std::to_string(port_); }

void ContentServer::AcceptLoop() {
    while (!stopping_) {
        try {
            {
                // No more waiting connections than threads: the rest wait in the listen queue.
                std::unique_lock<std::mutex> lock(mutex_);
                // The acceptor is the only thread that adds to waiting_, so the room found here is
                // still there at the push below, after the lock has been released.
                changed_.wait_for(lock, std::chrono::milliseconds(kPollSliceMs),
                                  [this] { return stopping_ || waiting_.size() < options_.maxConnections; });
                if (stopping_ || waiting_.size() >= options_.maxConnections) continue;
            }
            pollfd p{listenFd_, POLLIN, 0};
            // The time limit brings the loop back to the stop flag even when nobody connects.
            if (::poll(&p, 1, kPollSliceMs) <= 0) continue;
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                // Out of descriptors or memory: wait for connections to finish, then go on.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            // The head and the body of a file go out in separate sends; without TCP_NODELAY a
            // small second one could wait for the client's acknowledgement.
            int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            timeval stall{};
            stall.tv_sec = static_cast<time_t>(options_.stallSeconds);
            // The fraction goes into microseconds: 1.5 seconds becomes 1 and 500000.
            stall.tv_usec = static_cast<suseconds_t>((options_.stallSeconds - static_cast<double>(stall.tv_sec)) * 1e6);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &stall, sizeof stall);
            std::lock_guard<std::mutex> lock(mutex_);
            waiting_.push_back(fd);
            // Both sides wait on changed_, so notify_one could wake the wrong one.
            changed_.notify_all();
        } catch (const std::exception&) {
            // Out of memory for the queue, most likely: drop this round and go on.
        }
    }
}

void ContentServer::WorkerLoop() {
    for (;;) {
        int fd;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            // Stopping wins over queued connections; the destructor closes those left in waiting_.
            if (stopping_) return;
            fd = waiting_.front();
            waiting_.pop_front();
            // Moved under the same lock, so that the destructor finds each accepted socket in one
            // of the two lists.
            openFds_.push_back(fd);
        }
        changed_.notify_all();  // room in the queue again
        try {
            ServeConnection(fd);
        } catch (const std::exception&) {
            // Whatever went wrong belongs to this connection alone: it is closed below.
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // Removal and close happen under one lock. Otherwise the destructor could shut down a
        // descriptor number that was already closed and given to something else.
        openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
        ::close(fd);
    }
}

void ContentServer::ServeConnection(int fd) {
    // Lives as long as the connection: bytes read past one head are the start of the next request
    // and must be kept.
    std::string buffer;
    bool keepAlive = true;
    while (keepAlive && !stopping_) {
        size_t headEnd = 0;
        if (!ReadHead(fd, buffer, headEnd)) return;
        const std::optional<HttpRequestHead> request =
            HttpRequestHead::Parse(std::string_view(buffer).substr(0, headEnd));
        const std::string requestLine = buffer.substr(0, std::min(buffer.find("\r\n"), headEnd));
        // Removes the head and its four end bytes, and leaves what follows for the next ReadHead.
        buffer.erase(0, headEnd + 4);
        ++requests_;
        if (!request) {
            // After a malformed head there is no telling where the next request starts, so the
            // answer closes the connection.
            LogRequest("-", requestLine, "-",
                       SendSimple(fd, "GET", 400, "Content-Type: text/plain\r\n", "bad request\n", false));
            return;
        }
        keepAlive = request->KeepAlive();
        const Answered answered = Answer(fd, *request, keepAlive);
        LogRequest(request->method, request->target, request->Header("range"), answered);
        if (!answered.ok) return;
    }
}

bool ContentServer::ReadHead(int fd, std::string& buffer, size_t& headEnd) {
    // Fixed once per head, so a client that sends a byte now and then does not gain more time.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.idleSeconds));
    char chunk[4096];
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > kMaxHeader || stopping_) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // Waits in short slices so that stopping_ is seen soon, even with a long idle limit. A
        // slice that times out or is interrupted simply goes round again.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, kPollSliceMs)));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

// Other methods get 405 before the path is looked at. Folders and refused targets share the 404 of
// missing files.
ContentServer::Answered ContentServer::Answer(int fd, const HttpRequestHead& request, bool keepAlive) {
    if (request.method != "GET" && request.method != "HEAD")
        return SendSimple(fd, request.method, 405, "Allow: GET, HEAD\r\n", "", keepAlive);
    const fs::path file = Resolve(root_, request.target);
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec))
        return SendSimple(fd, request.method, 404, "Content-Type: text/plain\r\n", "not found\n", keepAlive);
    return SendFile(fd, request, file, keepAlive);
}

ContentServer::Answered ContentServer::SendSimple(int fd, const std::string& method, int status,
                                                  const std::string& extraHeaders, const std::string& body,
                                                  bool keepAlive) {
    // Content-Length gives the body's size even for HEAD, which gets the headers of a GET without
    // the body.
    std::string r = StatusHead(status, keepAlive) + "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                    extraHeaders + "\r\n";
    const bool withBody = method != "HEAD";
    if (withBody) r += body;
    const bool sent = SendAll(fd, r.data(), r.size());
    // The ok flag is also false when the connection was due to close, so ServeConnection needs no
    // other test.
    return {status, withBody ? body.size() : 0, sent && keepAlive};
}

ContentServer::Answered ContentServer::SendFile(int fd, const HttpRequestHead& request, const fs::path& file,
                                                bool keepAlive) {
    std::error_code ec;
    const uint64_t size = fs::file_size(file, ec);
    if (ec) return SendSimple(fd, request.method, 404, "Content-Type: text/plain\r\n", "not found\n", keepAlive);
    const RangeAnswer range = ParseRange(request.Header("range"), size);
    if (range.status == 416)
        return SendSimple(fd, request.method, 416, "Content-Range: bytes */" + std::to_string(size) + "\r\n", "",
                          keepAlive);
    // An empty file has first and last both 0, which the formula would count as one byte.
    const uint64_t length = size == 0 ? 0 : range.last - range.first + 1;
    std::string head =
        StatusHead(range.status, keepAlive) +
        "Accept-Ranges: bytes\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(length) +
        "\r\n";
    if (range.status == 206)
        head += "Content-Range: bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" +
                std::to_string(size) + "\r\n";
    head += "\r\n";
    Answered answered{range.status, 0, keepAlive};
    if (!SendAll(fd, head.data(), head.size())) return {range.status, 0, false};
    if (request.method == "HEAD" || length == 0) return answered;
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(range.first));
    std::vector<char> chunk(kChunk);
    uint64_t left = length;
    while (left > 0) {
        in.read(chunk.data(), static_cast<std::streamsize>(std::min<uint64_t>(left, chunk.size())));
        const size_t got = static_cast<size_t>(in.gcount());
        // The head has already promised length bytes, so a short read or failed send cannot become
        // an error answer; ok turns false below and the connection closes.
        if (got == 0 || !SendAll(fd, chunk.data(), got)) break;
        answered.bytes += got;
        left -= got;
    }
    answered.ok = left == 0 && keepAlive;  // a file that shrank under us, or a client that stopped reading, ends it
    return answered;
}

// A logged line reads like "GET /a.bin bytes=0-9 206 10". Client text goes through Printable, so a
// line break in it cannot start a second log line.
void ContentServer::LogRequest(const std::string& method, const std::string& target, const std::string& range,
                               const Answered& answer) {
    if (!options_.requestLog) return;
    try {
        options_.requestLog(Printable(method) + " " + Printable(target) + " " + Printable(range) + " " +
                            std::to_string(answer.status) + " " + std::to_string(answer.bytes));
    } catch (const std::exception&) {
        // A log that cannot be written does not end the connection.
    }
}

}  // namespace corvane::tools
