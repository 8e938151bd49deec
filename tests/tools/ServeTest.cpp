/*
 * Exercises ContentServer inside the test process over real loopback sockets. Port 0 lets the
 * system choose a free port, which the clients then read from the server. Client sends raw request
 * text, so malformed heads can be sent as easily as good ones, and it keeps unread bytes between
 * answers so that several requests can share one connection. Status 0 from it means the connection
 * ended before a whole head arrived. The tests cover ranges, paths, refusals, timeouts and the
 * request log.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/ContentServer.h"

using corvane::tools::ContentServer;
using testing_support::TempDir;

namespace {

// One client connection that sends raw requests and reads whole answers.
class Client {
public:
    // A failed connect is recorded with EXPECT because gtest's ASSERT macros return from the
    // function and cannot be used in a constructor.
    explicit Client(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    ~Client() { ::close(fd_); }

    struct Answer {
        int status = 0;
        std::string head, body;
    };
    // Sends `request` and reads one answer (headers, then Content-Length bytes unless HEAD).
    Answer Ask(const std::string& request, bool head = false) {
        ::send(fd_, request.data(), request.size(), 0);
        // Stops at the blank line or when the connection ends. One recv may bring part of the body
        // too, which stays in buf_.
        while (buf_.find("\r\n\r\n") == std::string::npos && Fill()) {
        }
        Answer a;
        const size_t end = buf_.find("\r\n\r\n");
        if (end == std::string::npos) return a;
        // Keeping the first CRLF of the separator lets a search for "Name: value\r\n" match the
        // last header as well; the erase drops all four bytes.
        a.head = buf_.substr(0, end + 2);
        buf_.erase(0, end + 4);
        // "HTTP/1.1 " is nine characters, so the three digits after it are the status.
        a.status = std::stoi(a.head.substr(9, 3));
        const size_t cl = a.head.find("Content-Length: ");
        // A HEAD answer states a length but sends no body, so waiting for those bytes would block.
        // Any other answer must carry Content-Length in this spelling; 16 is the length of
        // "Content-Length: ".
        const size_t len = head ? 0 : std::stoul(a.head.substr(cl + 16));
        while (buf_.size() < len && Fill()) {
        }
        a.body = buf_.substr(0, len);
        buf_.erase(0, len);
        return a;
    }
    // Blocks until the peer closes or sends something, and ignores what buf_ already holds, so
    // call it once the last answer has been read whole.
    bool Closed() { return !Fill(); }

private:
    bool Fill() {
        char c[4096];
        const ssize_t n = ::recv(fd_, c, sizeof c, 0);
        if (n <= 0) return false;
        buf_.append(c, static_cast<size_t>(n));
        return true;
    }
    int fd_;
    std::string buf_;
};

// `extra` must be whole header lines, each ending in CRLF; the final CRLF here ends the head.
std::string Get(const std::string& path, const std::string& extra = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + extra + "\r\n";
}

}  // namespace

TEST(ServeTest, AnswersFilesRangesAndErrorsOnOneKeptAliveConnection) {
    TempDir dir;
    dir.Write("site/_list", "0123456789");
    dir.Write("site/sub/a b.txt", "spaced");
    // Lies beside the served folder, so the `..` cases name a file that exists and must still get
    // 404.
    dir.Write("secret.txt", "outside");
    ContentServer server(dir / "site", "127.0.0.1", 0);
    Client client(server.port());
    struct Case {
        std::string request;
        int status;
        std::string body;
        std::string header;  // a header line the answer must hold
    };
    // Both ends of a range are included: 2-5 is four bytes. For ten bytes, -3 means 7-9, 4-100 is
    // cut to 4-9, and 10-12 starts past the last byte, hence 416.
    const Case cases[] = {
        {Get("/_list"), 200, "0123456789", "Accept-Ranges: bytes"},
        {Get("/_list", "Range: bytes=2-5\r\n"), 206, "2345", "Content-Range: bytes 2-5/10"},
        {Get("/_list", "Range: bytes=8-\r\n"), 206, "89", "Content-Range: bytes 8-9/10"},
        {Get("/_list", "Range: bytes=-3\r\n"), 206, "789", "Content-Range: bytes 7-9/10"},
        {Get("/_list", "Range: bytes=4-100\r\n"), 206, "456789", "Content-Range: bytes 4-9/10"},
        {Get("/_list", "Range: bytes=10-12\r\n"), 416, "", "Content-Range: bytes */10"},
        {Get("/_list?x=1"), 200, "0123456789", ""},
        {Get("/sub/a%20b.txt"), 200, "spaced", ""},
        {Get("/missing"), 404, "not found\n", ""},
        {Get("/../secret.txt"), 404, "not found\n", ""},
        {Get("/sub/%2e%2e/../secret.txt"), 404, "not found\n", ""},
        {Get("/sub"), 404, "not found\n", ""},
    };
    // One connection serves every case, so the 404 and 416 answers must leave it open and a wrong
    // body length would upset the next answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const auto a = client.Ask(c.request);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.body, c.body);
        if (!c.header.empty()) {
            EXPECT_NE(a.head.find(c.header + "\r\n"), std::string::npos) << a.head;
        }
    }
    const auto head = client.Ask("HEAD /_list HTTP/1.1\r\nHost: x\r\n\r\n", true);
    EXPECT_EQ(head.status, 200);
    EXPECT_NE(head.head.find("Content-Length: 10\r\n"), std::string::npos);
    const auto last = client.Ask(Get("/_list", "Connection: close\r\n"));
    EXPECT_EQ(last.body, "0123456789");
    EXPECT_TRUE(client.Closed());
    // The twelve cases, the HEAD and the closing GET make 14.
    EXPECT_EQ(server.requestCount(), std::size(cases) + 2);
}

TEST(ServeTest, RefusesAFolderThatIsMissingAndAHostThatIsNotAnAddress) {
    TempDir dir;
    EXPECT_THROW(ContentServer(dir / "nope", "127.0.0.1", 0), std::runtime_error);
    // The folder exists here, so only the host can be the cause: a name is not looked up.
    EXPECT_THROW(ContentServer(dir.path(), "localhost", 0), std::runtime_error);
}

TEST(ServeTest, MalformedRequestsAre400AndCloseTheConnection) {
    TempDir dir;
    dir.Write("site/_list", "0123456789");
    ContentServer server(dir / "site", "127.0.0.1", 0);
    const std::string bad[] = {
        "GET\r\n\r\n",
        "GET /_list\r\n\r\n",
        "GET /_list HTTP/2.0\r\n\r\n",
        "GET  /_list HTTP/1.1\r\n\r\n",
        "GET _list HTTP/1.1\r\n\r\n",
        "GET /_list HTTP/1.1\r\nno colon here\r\n\r\n",
        "GET /_list HTTP/1.1\r\nBad Name: x\r\n\r\n",
        "G(T /_list HTTP/1.1\r\n\r\n",
    };
    for (const std::string& request : bad) {
        SCOPED_TRACE(request);
        // Each request needs a new client, as a 400 ends its connection.
        Client client(server.port());
        EXPECT_EQ(client.Ask(request).status, 400);
        EXPECT_TRUE(client.Closed());
    }
    std::string many = "GET /_list HTTP/1.1\r\n";
    for (int i = 0; i < 101; ++i) many += "X-" + std::to_string(i) + ": y\r\n";
    Client client(server.port());
    EXPECT_EQ(client.Ask(many + "\r\n").status, 400);
    // A head larger than the bound is not read to its end: the connection is closed.
    Client huge(server.port());
    EXPECT_EQ(huge.Ask("GET /_list HTTP/1.1\r\nX: " + std::string(40000, 'a') + "\r\n\r\n").status, 0);
    // A new client shows that the server still answers after the refusals.
    Client fine(server.port());
    EXPECT_EQ(fine.Ask(Get("/_list")).body, "0123456789");
}

// Idle and slow clients are cut off after idleSeconds, so they cannot hold the few
// connection threads: a client that comes after them is served.
TEST(ServeTest, IdleAndSlowClientsTimeOutAndFreeTheirThreads) {
    TempDir dir;
    dir.Write("site/_list", "0123456789");
    corvane::tools::ContentServerOptions options;
    // The idle and the slow client can occupy both threads, so `next` depends on their being
    // released.
    options.maxConnections = 2;
    options.idleSeconds = 0.3;
    ContentServer server(dir / "site", "127.0.0.1", 0, options);
    const auto start = std::chrono::steady_clock::now();
    Client idle(server.port());
    Client slow(server.port());
    EXPECT_EQ(slow.Ask("GET /_list HTTP/1.1\r\nX-Slow:").status, 0);  // the head never ends
    EXPECT_TRUE(idle.Closed());
    // Well above the 0.3 second limit, to allow for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    Client next(server.port());
    EXPECT_EQ(next.Ask(Get("/_list")).body, "0123456789");
    // Kept alive, it too is closed once it has nothing more to ask.
    EXPECT_TRUE(next.Closed());
}

TEST(ServeTest, OneLogLinePerRequestWithMethodPathRangeStatusAndBytes) {
    TempDir dir;
    dir.Write("site/_list", "0123456789");
    std::mutex mutex;
    std::vector<std::string> lines;
    corvane::tools::ContentServerOptions options;
    // Captures the mutex and the vector by reference, so both are declared before the server and
    // outlive it.
    options.requestLog = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    };
    {
        // The inner scope destroys the client, then the server, before `lines` is read without the
        // lock.
        ContentServer server(dir / "site", "127.0.0.1", 0, options);
        Client client(server.port());
        client.Ask(Get("/_list", "Range: bytes=2-5\r\n"));
        client.Ask(Get("/_list"));
        client.Ask("HEAD /_list HTTP/1.1\r\n\r\n", true);
        client.Ask(Get("/nope\x01"));
        client.Ask("POST /_list HTTP/1.1\r\n\r\n");
        client.Ask("BREW /\r\n\r\n");
    }
    // A request without a range logs "-", and the \x01 byte appears as "?". The count is of body
    // bytes: 10 for "not found\n", 0 for HEAD. "BREW /" has no version, so its whole line is
    // logged after a "-" in the method's place.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"GET /_list bytes=2-5 206 4", "GET /_list - 200 10", "HEAD /_list - 200 0",
                                        "GET /nope? - 404 10", "POST /_list - 405 0", "- BREW / - 400 12"}));
}
