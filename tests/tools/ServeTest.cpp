#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/support/TempDir.h"
#include "tools/ContentServer.h"

using corvane::tools::ContentServer;
using testing_support::TempDir;

namespace {

// One client connection that sends raw requests and reads whole answers.
class Client {
public:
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
        while (buf_.find("\r\n\r\n") == std::string::npos && Fill()) {
        }
        Answer a;
        const size_t end = buf_.find("\r\n\r\n");
        if (end == std::string::npos) return a;
        a.head = buf_.substr(0, end + 2);
        buf_.erase(0, end + 4);
        a.status = std::stoi(a.head.substr(9, 3));
        const size_t cl = a.head.find("Content-Length: ");
        const size_t len = head ? 0 : std::stoul(a.head.substr(cl + 16));
        while (buf_.size() < len && Fill()) {
        }
        a.body = buf_.substr(0, len);
        buf_.erase(0, len);
        return a;
    }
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

std::string Get(const std::string& path, const std::string& extra = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + extra + "\r\n";
}

}  // namespace

TEST(ServeTest, AnswersFilesRangesAndErrorsOnOneKeptAliveConnection) {
    TempDir dir;
    dir.Write("site/_list", "0123456789");
    dir.Write("site/sub/a b.txt", "spaced");
    dir.Write("secret.txt", "outside");
    ContentServer server(dir / "site", "127.0.0.1", 0);
    Client client(server.port());
    struct Case {
        std::string request;
        int status;
        std::string body;
        std::string header;  // a header line the answer must hold
    };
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
    EXPECT_EQ(server.requestCount(), std::size(cases) + 2);
}

TEST(ServeTest, RefusesAFolderThatIsMissingAndAHostThatIsNotAnAddress) {
    TempDir dir;
    EXPECT_THROW(ContentServer(dir / "nope", "127.0.0.1", 0), std::runtime_error);
    EXPECT_THROW(ContentServer(dir.path(), "localhost", 0), std::runtime_error);
}
