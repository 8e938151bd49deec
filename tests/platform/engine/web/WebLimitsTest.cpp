// The limits every network request obeys, against real nginx servers on loopback: a body
// bound (the request's own, else net.maxBodyBytes), a server that stops sending
// (net.stallSeconds), and redirects that go only to http(s) and never from https down to http.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebRequestOperation.h"
#include "tests/platform/engine/web/StepUntilDone.h"
#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificates.h"

using engine::Engine;
using engine::EngineOptions;
using engine::ManualClock;
using engine::web::WebRequest;
using engine::web::WebResult;
using ::testing::HasSubstr;
using testing_support::Nginx;
using testing_support::TempDir;

namespace {

class WebLimitsTest : public ::testing::Test {
protected:
    // Big.bin is far over both bounds used below (1000 and 2048 bytes) and small.txt far under.
    // The server is left to the tests, because they need different configurations or none.
    WebLimitsTest() {
        root.Write("big.bin", std::string(100000, 'b'));
        root.Write("small.txt", "small");
    }
    // Send's result is a temporary that lives until the end of the full expression, so the
    // operation stays valid while it is polled.
    std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> request) {
        EXPECT_TRUE(testing_support::StepUntilDone(engine, *request->Send())) << request->url();
        return request;
    }
    TempDir root;
    Engine engine{EngineOptions{.clock = std::make_shared<ManualClock>()}};
};

TEST_F(WebLimitsTest, AnAnswerFailsAsItPassesItsBound) {
    Nginx nginx(root.str());
    engine::web::NetSettings net;
    net.maxBodyBytes = 2048;
    // Applied before any request is sent, so each one in this test falls under the 2048-byte bound
    // unless it sets its own.
    engine.SetNetSettings(net);

    auto ranged = WebRequest::Get(nginx.baseUrl() + "/big.bin");
    ranged->SetRequestHeader("Range", "bytes=0-999");
    // Bytes 0-999 are exactly 1000, so this answer reaches its bound without passing it and must
    // succeed.
    ranged->SetMaxBodyBytes(1000);
    EXPECT_EQ(Fetch(ranged)->result(), WebResult::Success);
    EXPECT_EQ(ranged->data().size(), 1000u);

    // A server that ignores the range: the whole file fails at byte 1001.
    auto ignored = WebRequest::Get(nginx.baseUrl() + "/big.bin");
    ignored->SetMaxBodyBytes(1000);
    Fetch(ignored);
    EXPECT_EQ(ignored->result(), WebResult::DataProcessingError);
    EXPECT_THAT(ignored->error(), HasSubstr("is longer than the 1000 bytes asked for"));
    // Nothing of a body that was cut off is handed out, so a caller can't take the first 1000
    // bytes for the whole.
    EXPECT_TRUE(ignored->data().empty());

    // With no bound of its own the request falls back to the setting, and the message names that
    // setting instead of the bytes asked for.
    auto whole = Fetch(WebRequest::Get(nginx.baseUrl() + "/big.bin"));
    EXPECT_EQ(whole->result(), WebResult::DataProcessingError);
    EXPECT_THAT(whole->error(), HasSubstr("longer than the 2048 bytes an answer may have (net.maxBodyBytes)"));
    EXPECT_EQ(Fetch(WebRequest::Get(nginx.baseUrl() + "/small.txt"))->text(), "small");

    // An error answer keeps its status, whatever the bound.
    auto missing = WebRequest::Get(nginx.baseUrl() + "/none");
    // The error page holds at least the words "404 Not Found", which is already more than 10
    // bytes, yet the result must stay a protocol error.
    missing->SetMaxBodyBytes(10);
    Fetch(missing);
    EXPECT_EQ(missing->result(), WebResult::ProtocolError);
    EXPECT_EQ(missing->responseCode(), 404);
}

TEST_F(WebLimitsTest, AServerThatStopsSendingFailsAfterTheStallTime) {
    Nginx nginx(root.str());
    if (!std::filesystem::exists("/usr/lib/nginx/modules/ngx_http_echo_module.so"))
        GTEST_SKIP() << "the /slow location needs nginx's echo module";
    engine::web::NetSettings net;
    // One second of silence is enough to fail, well before the slow answer would come, so the
    // elapsed time checked at the end shows which of the two ended the request.
    net.stallSeconds = 1;
    engine.SetNetSettings(net);
    const auto start = std::chrono::steady_clock::now();
    auto slow = Fetch(WebRequest::Get(nginx.baseUrl() + "/slow"));
    EXPECT_EQ(slow->result(), WebResult::ConnectionError);
    EXPECT_THAT(slow->error(), HasSubstr("sent less than a byte a second for 1 s (net.stallSeconds)"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));  // /slow answers after 5 s
}

// A listening socket whose queue is full never completes a handshake: the kernel drops the SYN.
TEST_F(WebLimitsTest, AServerThatNeverAcceptsFailsAfterTheConnectTime) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the kernel pick a free one; getsockname then writes
    // the chosen port back into the same struct.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::vector<int> fillers;
    // Nobody calls accept, so these connections fill the queue. They are non-blocking because
    // connect would otherwise hang the test once the queue is full, and for the same reason their
    // results are not checked.
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        connect(fillers.back(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    engine::web::NetSettings net;
    net.connectSeconds = 1;
    engine.SetNetSettings(net);
    const auto start = std::chrono::steady_clock::now();
    // The port is in network byte order inside the struct, so it is converted before it goes into
    // the address.
    auto request = Fetch(WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x"));
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_THAT(request->error(), HasSubstr("within 1 s (net.connectSeconds)"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The sockets are held open until the fetch is over, so that they keep their places in the
    // queue.
    for (int fd : fillers) close(fd);
    close(listener);
}

TEST_F(WebLimitsTest, RedirectsGoOnlyToHttpAndNeverFromHttpsToHttp) {
    TempDir certs;
    ASSERT_TRUE(testing_support::MakeCaAndServer(certs, "web"));
    // Started before the TLS server, whose configuration needs this server's address, port
    // included, as a redirect target.
    Nginx plain({.root = root.str(),
                 .certificate = {},
                 .key = {},
                 .cachingEdgeFor = {},
                 .serverConfig = "    location = /to-ftp { return 302 ftp://127.0.0.1/small.txt; }\n"});
    const std::string back = plain.baseUrl() + "/small.txt";
    Nginx tls({.root = root.str(),
               .certificate = certs / "web.pem",
               .key = certs / "web.key",
               .cachingEdgeFor = {},
               .serverConfig = "    location = /to-http { return 302 " + back +
                               "; }\n    location = /to-https { return 302 /small.txt; }\n"});
    engine::web::NetSettings net;
    // Without this CA the TLS requests would fail in the handshake, and the redirect rule would
    // not be reached.
    net.extraCaFile = certs / "web-ca.pem";
    engine.SetNetSettings(net);

    // A redirect within https must still work, which shows that the next request fails because of
    // its target and not because redirects are off.
    EXPECT_EQ(Fetch(WebRequest::Get(tls.baseUrl() + "/to-https"))->text(), "small");
    auto down = Fetch(WebRequest::Get(tls.baseUrl() + "/to-http"));
    EXPECT_NE(down->result(), WebResult::Success);
    EXPECT_THAT(down->error(), HasSubstr("never from https to http"));
    // The plain server does have this file, so an empty body shows that the redirect was not
    // followed.
    EXPECT_TRUE(down->data().empty());
    // Starts from plain http, so it is the ftp scheme alone that is refused here, not a step down
    // from https.
    auto ftp = Fetch(WebRequest::Get(plain.baseUrl() + "/to-ftp"));
    EXPECT_NE(ftp->result(), WebResult::Success);
    EXPECT_THAT(ftp->error(), HasSubstr("a redirect goes only to http(s)"));
}

}  // namespace
