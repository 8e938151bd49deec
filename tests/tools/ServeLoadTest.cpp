// The real `corvane serve` under many thousands of short connections (one ranged GET each, as
// a device's downloader with connection reuse off makes them), mixed with clients that vanish
// mid-request, send garbage or reset the connection: its thread count and resident memory, read
// from /proc, stay flat, it answers every well-formed request and logs one line for each.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// How much the server's resident memory may grow between the warm-up and the end. The address
// sanitizer keeps freed memory in quarantine for a while, which shows as growth of its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kGrowthBoundKib = 64 * 1024;
#else
constexpr long kGrowthBoundKib = 4096;
#endif

using testing_support::ChildProcess;
using testing_support::TempDir;

constexpr int kClients = 16;
constexpr int kRounds = 2;
constexpr int kConnectionsPerRound = 4000;

std::string Binary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "";
}

// A value ("Threads", "VmRSS") of /proc/PID/status, as a number (kB for sizes).
long Status(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    return -1;
}

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One connection doing one of the things a client may do; true when a well-formed ranged GET
// got its 64 KiB.
bool OneConnection(int port, int kind) {
    const int fd = Connect(port);
    if (fd < 0) return false;
    std::string request;
    switch (kind % 16) {
        case 0:  // garbage
            request = "\x16\x03\x01 not http at all\r\n\r\n";
            break;
        case 1:  // gone before the head ends
            request = "GET /content HTTP/1.1\r\nRange: bytes=0-";
            break;
        case 2: {  // a reset in the middle of the answer
            linger l{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            request = "GET /content HTTP/1.1\r\nConnection: close\r\n\r\n";
            break;
        }
        default: {
            const int first = (kind * 65536) % (1 << 20);
            request = "GET /content HTTP/1.1\r\nHost: x\r\nConnection: close\r\nRange: bytes=" + std::to_string(first) +
                      "-" + std::to_string(first + 65535) + "\r\n\r\n";
        }
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    bool got = false;
    if (kind % 16 >= 3) {
        std::string answer;
        char buf[16384];
        ssize_t n;
        while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) answer.append(buf, static_cast<size_t>(n));
        const size_t head = answer.find("\r\n\r\n");
        got = answer.rfind("HTTP/1.1 206", 0) == 0 && head != std::string::npos && answer.size() - head - 4 == 65536;
    } else if (kind % 16 == 2) {
        char buf[100];
        ::recv(fd, buf, sizeof buf, 0);
    }
    ::close(fd);
    return got;
}

TEST(ServeLoadTest, ThreadsAndMemoryStayFlatUnderThousandsOfShortConnections) {
    if (Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
    TempDir dir;
    std::string content(1 << 20, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131 + 7);
    dir.Write("site/content", content);
    ChildProcess serve(
        {Binary(), "serve", dir / "site", "--port", "0", "--max-connections", "16", "--idle-seconds", "2"});
    ASSERT_TRUE(serve.ReadUntil(" at http://127.0.0.1:")) << serve.transcript;
    const size_t at = serve.transcript.rfind(":", serve.transcript.find(" (Ctrl-C"));
    const int port = std::atoi(serve.transcript.c_str() + at + 1);
    ASSERT_GT(port, 0) << serve.transcript;
    std::thread reader([&] { serve.ReadToEnd(); });

    std::atomic<int> served{0}, wellFormed{0};
    auto round = [&](int r) {
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                for (int i = c; i < kConnectionsPerRound; i += kClients) {
                    const int kind = r * kConnectionsPerRound + i;
                    wellFormed += kind % 16 >= 3;
                    served += OneConnection(port, kind);
                }
            });
        for (auto& t : clients) t.join();
    };
    round(0);
    const long threadsAfterWarmUp = Status(serve.pid(), "Threads");
    const long rssAfterWarmUp = Status(serve.pid(), "VmRSS");
    for (int r = 1; r < kRounds + 1; ++r) round(r);
    const long threadsAtEnd = Status(serve.pid(), "Threads");
    const long rssAtEnd = Status(serve.pid(), "VmRSS");
    RecordProperty("threads", std::to_string(threadsAtEnd));
    RecordProperty("rss_kb_warm_end", std::to_string(rssAfterWarmUp) + " " + std::to_string(rssAtEnd));
    std::printf("corvane serve: %ld threads, %ld kB resident after %d connections; %ld threads, %ld kB after %d\n",
                threadsAfterWarmUp, rssAfterWarmUp, kConnectionsPerRound, threadsAtEnd, rssAtEnd,
                (kRounds + 1) * kConnectionsPerRound);

    ASSERT_GT(threadsAfterWarmUp, 0);
    EXPECT_LE(threadsAtEnd, threadsAfterWarmUp);
    EXPECT_LE(threadsAtEnd, 16 + 2) << "the pool, the acceptor and the main thread";
    EXPECT_LT(rssAtEnd - rssAfterWarmUp, kGrowthBoundKib) << "resident memory grew past its bound";
    EXPECT_EQ(served.load(), wellFormed.load()) << "every well-formed ranged GET got its 64 KiB";

    ::kill(serve.pid(), SIGTERM);
    reader.join();
    EXPECT_EQ(serve.Wait(), 0) << "the server was still running and stopped on request";
    size_t lines = 0, ranged = 0;
    for (size_t p = 0; (p = serve.transcript.find('\n', p)) != std::string::npos; ++p) ++lines;
    for (size_t p = 0; (p = serve.transcript.find("GET /content bytes=", p)) != std::string::npos; ++p) ++ranged;
    EXPECT_EQ(ranged, static_cast<size_t>(wellFormed.load()));
    EXPECT_GE(lines, static_cast<size_t>(wellFormed.load()));
}

}  // namespace
