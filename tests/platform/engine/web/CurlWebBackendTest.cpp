// The web request facility against a real nginx on loopback, through a real engine whose
// frames are stepped by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/web/CurlWebBackend.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebRequestOperation.h"
#include "tests/platform/engine/web/StepUntilDone.h"
#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"

using engine::Engine;
using engine::EngineOptions;
using engine::ManualClock;
using engine::web::CurlWebBackend;
using engine::web::WebRequest;
using engine::web::WebResult;
using testing_support::Nginx;
using testing_support::StepUntilDone;
using testing_support::TempDir;

namespace {

// The tests below lay their ranges out against this size: the 24 parallel slices of 10000 bytes
// end at 240000, and a range from 299990 has only 10 bytes left however far it asks.
constexpr size_t kDataSize = 300000;

// Fills the buffer from a linear congruential generator with a fixed seed, so each run serves the
// same bytes and a range cut at the wrong offset would show up as a mismatch.
std::string MakeData() {
    std::string s(kDataSize, '\0');
    uint32_t x = 12345;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        // Takes the top byte of the 32-bit state, because the low bits of such a generator repeat
        // after a short period. The unsigned product simply wraps.
        c = static_cast<char>(x >> 24);
    }
    return s;
}

// A fatal assertion leaves only this function, which is why it returns void; the calling test is
// marked as failed but runs on.
void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Built from iterators, so zero bytes in the body are kept instead of ending the string.
std::string Bytes(const WebRequest& r) { return std::string(r.data().begin(), r.data().end()); }

class WebRequestIntegration : public ::testing::Test {
protected:
    // One server and one folder serve the whole suite, so tests must treat both files as
    // read-only. The files are written before nginx_ is created on that folder.
    static void SetUpTestSuite() {
        root_ = new TempDir;
        data_ = new std::string(MakeData());
        root_->Write("data.bin", *data_);
        root_->Write("hello.txt", "hello, loopback");
        nginx_ = new Nginx(root_->str());
    }
    // Released in order of dependence: nginx_ was given the path of root_, so it goes before the
    // folder does.
    static void TearDownTestSuite() {
        delete nginx_;
        delete root_;
        delete data_;
    }

    // Sends and steps frames until the answer is in; fails the test when it never comes.
    std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> req) {
        // The handle is kept in a local so that the operation outlives the loop that polls it. A
        // request that doesn't finish is still returned, so the caller's own checks run and add
        // their detail to the failure.
        auto op = req->Send();
        EXPECT_TRUE(StepUntilDone(engine_, *op)) << req->url() << " did not finish";
        return req;
    }
    static std::string Url(const std::string& path) { return nginx_->baseUrl() + path; }

    static TempDir* root_;
    static std::string* data_;
    static Nginx* nginx_;
    // Unlike the server, the engine is made anew for each test, so settings and requests of one
    // test don't reach the next. Time on its clock moves by hand, which is also what puts the
    // engine in lockstep.
    Engine engine_{EngineOptions{.clock = std::make_shared<ManualClock>()}};
};

TempDir* WebRequestIntegration::root_ = nullptr;
std::string* WebRequestIntegration::data_ = nullptr;
Nginx* WebRequestIntegration::nginx_ = nullptr;

TEST_F(WebRequestIntegration, RangedGetAnswers206WithExactlyTheBytesAsked) {
    struct Case {
        std::string range;
        size_t first, count;
    };
    // Range ends are inclusive, so 0-65535 is 65536 bytes. An open end runs to the last byte,
    // 300000 - 290000 = 10000, and an end past the file is cut to 299999, which leaves 10.
    for (const Case& c : std::vector<Case>{{"bytes=0-65535", 0, 65536},
                                           {"bytes=65536-131071", 65536, 65536},
                                           {"bytes=290000-", 290000, 10000},
                                           {"bytes=299990-400000", 299990, 10}}) {
        auto req = WebRequest::Get(Url("/data.bin"));
        req->SetRequestHeader("Range", c.range);
        Fetch(req);
        SCOPED_TRACE(c.range);
        EXPECT_EQ(req->result(), WebResult::Success) << req->error();
        EXPECT_EQ(req->responseCode(), 206);
        // Fatal, because comparing contents is pointless once the length is off.
        ASSERT_EQ(req->data().size(), c.count);
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both binary strings on a
        // mismatch.
        EXPECT_TRUE(Bytes(*req) == data_->substr(c.first, c.count)) << "bytes differ";
        // The server reports the range it really sent: for 299990-400000 this expects "bytes
        // 299990-299999/300000", not the end that was asked for.
        EXPECT_EQ(req->GetResponseHeader("content-range"), "bytes " + std::to_string(c.first) + "-" +
                                                               std::to_string(c.first + c.count - 1) + "/" +
                                                               std::to_string(kDataSize));
        EXPECT_EQ(req->downloadedBytes(), c.count);
    }
}

TEST_F(WebRequestIntegration, PlainGetAnswers200WithTheWholeFileAndItsHeaders) {
    auto req = Fetch(WebRequest::Get(Url("/data.bin")));
    EXPECT_EQ(req->result(), WebResult::Success);
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_TRUE(Bytes(*req) == *data_);
    EXPECT_EQ(req->error(), "");
    // Header names are looked up without regard to case, here in upper case and on the next line
    // in lower case.
    EXPECT_EQ(req->GetResponseHeader("CONTENT-LENGTH"), std::to_string(kDataSize));
    EXPECT_EQ(req->GetResponseHeaders().count("content-length"), 1u);
    // An absent header gives nullopt, which keeps it apart from a header sent with an empty value.
    EXPECT_EQ(req->GetResponseHeader("X-Not-Sent"), std::nullopt);
    EXPECT_FLOAT_EQ(req->downloadProgress(), 1.0f);

    auto text = Fetch(WebRequest::Get(Url("/hello.txt")));
    EXPECT_EQ(text->text(), "hello, loopback");
}

TEST_F(WebRequestIntegration, NotFoundIsAProtocolErrorWhoseBodyStaysReadable) {
    auto req = Fetch(WebRequest::Get(Url("/missing.bin")));
    EXPECT_EQ(req->result(), WebResult::ProtocolError);
    EXPECT_EQ(req->responseCode(), 404);
    // For an HTTP error the message is the status line, while the error page itself stays
    // available through text().
    EXPECT_EQ(req->error(), "HTTP/1.1 404 Not Found");
    EXPECT_NE(req->text().find("404 Not Found"), std::string::npos) << req->text();
}

TEST_F(WebRequestIntegration, FormPostBodyReachesTheServer) {
    // /echo answers with the body it got. The ë goes out as its two UTF-8 bytes C3 AB, the space
    // as +, the & as %26 so it can't split the field, and an empty value keeps its name and equals
    // sign.
    auto req = Fetch(WebRequest::Post(Url("/echo"), {{"name", "Zoë & co"}, {"score", "42"}, {"empty", ""}}));
    EXPECT_EQ(req->result(), WebResult::Success) << req->error();
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_EQ(req->text(), "name=Zo%C3%AB+%26+co&score=42&empty=");
}

TEST_F(WebRequestIntegration, RefusedConnectionIsAConnectionErrorWithoutCode) {
    // No server is started on this port, so the connection is refused at once. Code 0 means that
    // no HTTP answer came at all.
    auto req = Fetch(WebRequest::Get("http://127.0.0.1:" + std::to_string(Nginx::FreePort()) + "/x"));
    EXPECT_EQ(req->result(), WebResult::ConnectionError);
    EXPECT_EQ(req->responseCode(), 0);
    EXPECT_EQ(req->error(), "Cannot connect to destination host");
    EXPECT_TRUE(req->data().empty());
}

TEST_F(WebRequestIntegration, TimeoutEndsASlowAnswer) {
    auto req = WebRequest::Get(Url("/slow"));
    // One second lies well inside the five seconds of wall time StepUntilDone allows, so the
    // request's own timeout is what must end the wait.
    req->SetTimeout(1);
    Fetch(req);
    EXPECT_EQ(req->result(), WebResult::ConnectionError);
    EXPECT_EQ(req->error(), "Request timeout");
}

TEST_F(WebRequestIntegration, AnswerIsNotVisibleBeforeTheNextFrame) {
    auto req = WebRequest::Get(Url("/hello.txt"));
    // Read before Send: if the count were taken afterwards, a quick answer could already be
    // included and the wait below would miss it.
    uint64_t seen = engine_.web().postedCount();
    auto op = req->Send();
    // Wait until the I/O thread has finished the transfer and posted its answer.
    ASSERT_TRUE(engine_.web().WaitForPostAfter(seen, std::chrono::seconds(5)));
    // The answer has been posted by now, yet no frame has run, so the operation and the request
    // must still look untouched.
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(req->isDone());
    EXPECT_EQ(req->result(), WebResult::InProgress);
    EXPECT_EQ(req->responseCode(), 0);
    int completions = 0;
    // Added after the answer was posted but before the frame that delivers it, so the listener
    // must still be called, and exactly once.
    op->completed.AddListener([&](engine::AsyncOperation&) { ++completions; });
    ASSERT_TRUE(StepUntilDone(engine_, *op));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(req->text(), "hello, loopback");
}

TEST_F(WebRequestIntegration, ParallelRequestsEachGetTheirOwnRange) {
    std::vector<std::shared_ptr<WebRequest>> reqs;
    std::vector<std::shared_ptr<engine::web::WebRequestOperation>> ops;
    // Slice i covers i * 10000 up to i * 10000 + 9999, so i = 3 asks for bytes 30000-39999. All 24
    // are sent before any frame is stepped, which puts them in flight together.
    for (size_t i = 0; i < 24; ++i) {
        auto r = WebRequest::Get(Url("/data.bin"));
        r->SetRequestHeader("Range", "bytes=" + std::to_string(i * 10000) + "-" + std::to_string(i * 10000 + 9999));
        ops.push_back(r->Send());
        reqs.push_back(r);
    }
    // Frames stepped for one operation may finish others as well; for those StepUntilDone returns
    // without stepping again.
    for (auto& op : ops) ASSERT_TRUE(StepUntilDone(engine_, *op));
    for (size_t i = 0; i < reqs.size(); ++i) {
        EXPECT_EQ(reqs[i]->responseCode(), 206);
        EXPECT_TRUE(Bytes(*reqs[i]) == data_->substr(i * 10000, 10000)) << "range " << i;
    }
}

TEST_F(WebRequestIntegration, UnderTheManualClockAnswersArriveAtTheNextFrameInTheOrderSent) {
    // Lockstep: the frame after the sends waits for every answer, and runs them in send order
    // although the small ones finish first on the wire.
    ASSERT_TRUE(engine_.lockstep());
    // Repeated because a wrong order that depends on timing could come out right once by luck.
    for (int round = 0; round < 5; ++round) {
        std::vector<std::string> order;
        std::vector<std::shared_ptr<engine::web::WebRequestOperation>> ops;
        // The query on the last path tells the two requests for hello.txt apart in the recorded
        // order.
        for (const std::string path : {"/data.bin", "/hello.txt", "/missing.bin", "/hello.txt?second"}) {
            auto op = WebRequest::Get(Url(path))->Send();
            // The path is captured by value, as the loop variable is gone by the time the listener
            // runs. The order list outlives the Step below, so a reference is enough.
            op->completed.AddListener([&order, path](engine::AsyncOperation&) { order.push_back(path); });
            ops.push_back(op);
        }
        // A single Step instead of StepUntilDone: the frame itself has to wait for all four
        // answers, the 404 included.
        engine_.Step();
        for (auto& op : ops) EXPECT_TRUE(op->isDone()) << "round " << round;
        EXPECT_THAT(order, testing::ElementsAre("/data.bin", "/hello.txt", "/missing.bin", "/hello.txt?second"));
    }
}

TEST_F(WebRequestIntegration, SequentialRequestsReuseOneConnection) {
    // The number in the query marks this test's log lines, since other tests ask the same server
    // for hello.txt too.
    std::string marker = "/hello.txt?reuse=" + std::to_string(Nginx::FreePort());
    // Each fetch finishes before the next is sent, so one connection is free to carry all eight.
    for (int i = 0; i < 8; ++i) Fetch(WebRequest::Get(Url(marker)));
    // nginx writes the access log line after the answer, so the last line may lag behind our
    // last request: read the log until all eight lines are there (bounded).
    std::set<std::string> connections;
    int lines = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        // The whole log is read again on each pass, so the count and the set start empty;
        // otherwise earlier lines would be counted twice.
        connections.clear();
        lines = 0;
        std::istringstream log(nginx_->accessLog());
        for (std::string line; std::getline(log, line);) {
            if (line.find(marker) == std::string::npos) continue;
            ++lines;
            // The text before the first space is taken as the connection's identity. Being a set,
            // it ends with one entry if all eight lines share a connection.
            connections.insert(line.substr(0, line.find(' ')));
        }
        if (lines >= 8) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(lines, 8);
    EXPECT_EQ(connections.size(), 1u) << nginx_->accessLog();
}

TEST_F(WebRequestIntegration, AbortFinishesTheRequestAsAbortedAtTheNextFrame) {
    auto req = WebRequest::Get(Url("/slow"));
    auto op = req->Send();
    req->Abort();
    // Abort does not finish the operation on the spot; completion waits for a frame, as with an
    // ordinary answer.
    EXPECT_FALSE(op->isDone());
    // The limit is shorter than the default so that waiting for the slow answer can't pass for a
    // working abort.
    ASSERT_TRUE(StepUntilDone(engine_, *op, std::chrono::seconds(2)));
    EXPECT_EQ(req->result(), WebResult::ConnectionError);
    EXPECT_EQ(req->error(), "Request aborted");
    EXPECT_EQ(engine_.web().inFlightCount(), 0u);
}

TEST_F(WebRequestIntegration, FileAddressReadsALocalFile) {
    TempDir dir;
    // The length is given explicitly because the data starts with a zero byte; built from the bare
    // literal, the string would be empty. Three control bytes and five letters make 8.
    std::string path = dir.Write("some folder/local.bin", std::string("\0\1\2local", 8));
    // The %20 in the address has to be decoded to reach the folder, whose name on disk has a real
    // space.
    auto req = Fetch(WebRequest::Get("file://" + dir.str() + "/some%20folder/local.bin"));
    EXPECT_EQ(req->result(), WebResult::Success) << req->error();
    // A local file has no HTTP status, so a successful read reports 200 and a failed one 0, which
    // lets callers check the code in the same way for both kinds of address.
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_EQ(Bytes(*req), std::string("\0\1\2local", 8));

    auto missing = Fetch(WebRequest::Get("file://" + dir.str() + "/nope.bin"));
    EXPECT_EQ(missing->result(), WebResult::ConnectionError);
    EXPECT_EQ(missing->responseCode(), 0);
    EXPECT_NE(missing->error().find(dir.str() + "/nope.bin"), std::string::npos) << missing->error();
}

TEST_F(WebRequestIntegration, JarAddressReadsAnEntryOfAZipPackage) {
    TempDir dir;
    dir.Write("assets/config/settings.txt", "volume=7\n");
    dir.Write("assets/raw.bin", *data_);
    // The second call uses -0, so raw.bin is stored uncompressed, while the first leaves the
    // method for settings.txt to zip. Both calls add to the same package.
    Shell("cd '" + dir.str() + "' && zip -q -r pkg.apk assets/config && zip -q -0 pkg.apk assets/raw.bin");
    std::string package = dir / "pkg.apk";

    struct Case {
        std::string entry;
        WebResult result;
        std::string body;
    };
    // The third entry differs from the first only in the capital C, so its failure shows that
    // entry names are matched with case.
    for (const Case& c : std::vector<Case>{{"assets/config/settings.txt", WebResult::Success, "volume=7\n"},
                                           {"assets/raw.bin", WebResult::Success, *data_},
                                           {"assets/Config/settings.txt", WebResult::ConnectionError, ""},
                                           {"assets/none.txt", WebResult::ConnectionError, ""}}) {
        SCOPED_TRACE(c.entry);
        auto req = Fetch(WebRequest::Get("jar:file://" + package + "!/" + c.entry));
        EXPECT_EQ(req->result(), c.result) << req->error();
        EXPECT_EQ(req->responseCode(), c.result == WebResult::Success ? 200 : 0);
        EXPECT_TRUE(Bytes(*req) == c.body);
        // A failed read must name both the entry and the package, since either one may be the
        // wrong part of the address.
        if (c.result != WebResult::Success) {
            EXPECT_NE(req->error().find(c.entry), std::string::npos) << req->error();
            EXPECT_NE(req->error().find(package), std::string::npos) << req->error();
        }
    }

    auto noPackage = Fetch(WebRequest::Get("jar:file://" + dir.str() + "/other.apk!/a.txt"));
    EXPECT_EQ(noPackage->result(), WebResult::ConnectionError);
    EXPECT_NE(noPackage->error().find("other.apk"), std::string::npos) << noPackage->error();
}

// TLS is verified: a self-signed server fails until its certificate is added as an extra CA.
TEST(WebRequestTls, SelfSignedServerIsTrustedOnlyWithTheExtraCaFile) {
    TempDir dir;
    TempDir root;
    root.Write("secret.txt", "over tls");
    std::string cert = dir / "cert.pem", key = dir / "key.pem";
    Shell(
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
        "-keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1");
    Nginx nginx({root.str(), cert, key, {}, {}});
    Engine engine{EngineOptions{.clock = std::make_shared<ManualClock>()}};

    auto untrusted = WebRequest::Get(nginx.baseUrl() + "/secret.txt");
    ASSERT_TRUE(StepUntilDone(engine, *untrusted->Send()));
    EXPECT_EQ(untrusted->result(), WebResult::ConnectionError);
    EXPECT_EQ(untrusted->responseCode(), 0);
    EXPECT_NE(untrusted->error().find("SSL"), std::string::npos) << untrusted->error();

    // The CA file is set before the engine gets the backend, so the next request already uses it.
    // The first request is done by now, so the swap aborts nothing.
    auto backend = std::make_shared<CurlWebBackend>(engine.mainThread());
    backend->SetExtraCaFile(cert);
    engine.SetWebBackend(backend);
    auto trusted = WebRequest::Get(nginx.baseUrl() + "/secret.txt");
    ASSERT_TRUE(StepUntilDone(engine, *trusted->Send()));
    EXPECT_EQ(trusted->result(), WebResult::Success) << trusted->error();
    EXPECT_EQ(trusted->text(), "over tls");

    // Trusting an extra CA does not switch off host name checks.
    auto wrongName = WebRequest::Get("https://localhost:" + std::to_string(nginx.port()) + "/secret.txt");
    ASSERT_TRUE(StepUntilDone(engine, *wrongName->Send()));
    EXPECT_EQ(wrongName->result(), WebResult::ConnectionError);
    EXPECT_NE(wrongName->error().find("SSL"), std::string::npos) << wrongName->error();

    // A missing CA file is reported when it is set, not later by the first request that needs it.
    EXPECT_THROW(backend->SetExtraCaFile(dir / "absent.pem"), std::runtime_error);
}

}  // namespace
