// The host's transport against a real nginx on loopback (statuses, ranges, error texts) and
// against the fake web backend (the exact Range header).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/web/FakeWebBackend.h"
#include "tests/platform/engine/web/StepUntilDone.h"
#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"
#include "update/sdk/HttpSample.h"
#include "update/sdk/MyHttp.h"
#include "update/sdk/MyHttpRequest.h"

using KarvoSDK::HttpRequest;
using KarvoSDK::MyHttp;
using KarvoSDK::MyHttpRequest;
using testing_support::Nginx;
using testing_support::StepUntilDone;
using testing_support::TempDir;

namespace {

// Each byte depends on its index alone, so a test can rebuild the expected bytes without reading
// the served file. The i / 256 term shifts the pattern from one 256-byte block to the next: byte 0
// is 0, byte 1 is 31, and byte 256 is 0 + 1 = 1.
std::string Content(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + i / 256) & 0xFF);
    return s;
}

// The folder and the server are static and serve the whole suite, because starting nginx for each
// test would be slow; the engine is a plain member, so each test gets a fresh one. The tests only
// read the served files, which is what lets them share the server.
class MyHttpNginxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder comes first because the server is given its path. 200000 bytes make three
        // chunks of 65536 and a rest of 3392, so the last chunk is a short one.
        root_ = new TempDir;
        root_->Write("data.bin", Content(200000));
        root_->Write("empty.bin", "");
        nginx_ = new Nginx(root_->str());
    }
    static void TearDownTestSuite() {
        // The reverse of set-up: the server goes before the folder it serves from.
        delete nginx_;
        delete root_;
    }
    static std::string Url(const std::string& path) { return nginx_->baseUrl() + path; }

    // Steps the engine until the operation is done, so callers may read the status and body
    // straight away. A request that never ends is recorded as a failure but still returned, and
    // the caller's own checks go on. Holding the pointer by value keeps a temporary from Get alive
    // while the engine steps.
    std::shared_ptr<HttpRequest> Fetch(std::shared_ptr<HttpRequest> req) {
        auto op = req->Send();
        EXPECT_TRUE(StepUntilDone(engine_, *op)) << "no answer";
        return req;
    }

    static TempDir* root_;
    static Nginx* nginx_;
    engine::Engine engine_{engine::EngineOptions{.clock = std::make_shared<engine::ManualClock>()}};
};

TempDir* MyHttpNginxTest::root_ = nullptr;
Nginx* MyHttpNginxTest::nginx_ = nullptr;

TEST_F(MyHttpNginxTest, PlainAndRangedRequestsSucceedOnlyWithTheirStatus) {
    const std::string data = Content(200000);
    std::vector<std::unique_ptr<KarvoSDK::Http>> transports;
    transports.push_back(std::make_unique<MyHttp>());
    transports.push_back(std::make_unique<KarvoSDK::HttpSample>());
    // Both transports go through the same three requests, so they are held to one behaviour.
    for (const auto& http : transports) {
        auto whole = Fetch(http->Get(Url("/data.bin")));
        EXPECT_FALSE(whole->IsError()) << whole->ErrorMessage();
        EXPECT_EQ(whole->Data().size(), data.size());

        // The arguments after the address are the offset and the length, here the second chunk,
        // bytes 65536 to 131071.
        auto chunk = Fetch(http->Get(Url("/data.bin"), 65536, 65536));
        EXPECT_FALSE(chunk->IsError()) << chunk->ErrorMessage();
        EXPECT_EQ(std::string(chunk->Data().begin(), chunk->Data().end()), data.substr(65536, 65536));

        // The last chunk of a file is shorter than asked: still 206.
        auto tail = Fetch(http->Get(Url("/data.bin"), 196608, 65536));
        EXPECT_FALSE(tail->IsError());
        // 200000 - 196608 = 3392 bytes are left from that offset.
        EXPECT_EQ(tail->Data().size(), 200000u - 196608u);
    }
}

TEST_F(MyHttpNginxTest, RangedRequestAnsweredWith200IsAnError) {
    // nginx answers a range of an empty file with 200 and no body.
    MyHttp http;
    auto req = Fetch(http.Get(Url("/empty.bin"), 0, 65536));
    // The code is checked first to show that the exchange itself went through, so the error below
    // comes from the status not fitting a ranged request. The cast relies on MyHttp handing out
    // MyHttpRequest objects behind the base pointer.
    EXPECT_EQ(static_cast<MyHttpRequest&>(*req).webRequest().responseCode(), 200);
    EXPECT_TRUE(req->IsError());
    // The same file asked for whole is fine.
    EXPECT_FALSE(Fetch(http.Get(Url("/empty.bin")))->IsError());
}

TEST_F(MyHttpNginxTest, PlainRequestAnsweredWith206IsAnError) {
    MyHttp http;
    auto req = http.Get(Url("/data.bin"));
    // As if a proxy on the way had turned it into a range request.
    static_cast<MyHttpRequest&>(*req).webRequest().SetRequestHeader("Range", "bytes=0-9");
    // The header has to be in place before Send, so the request is built first and fetched here.
    // The returned pointer is the same object as req and can be dropped.
    Fetch(req);
    EXPECT_EQ(static_cast<MyHttpRequest&>(*req).webRequest().responseCode(), 206);
    EXPECT_TRUE(req->IsError());
}

TEST_F(MyHttpNginxTest, NotFoundIsAnErrorWhoseMessageIsTheBody) {
    MyHttp http;
    // Plain and ranged requests have different success statuses, and a 404 must fail both in the
    // same way.
    for (bool ranged : {false, true}) {
        auto req = Fetch(ranged ? http.Get(Url("/missing.bin"), 0, 10) : http.Get(Url("/missing.bin")));
        EXPECT_TRUE(req->IsError());
        EXPECT_EQ(req->ErrorMessage(), req->Text());
        EXPECT_NE(req->ErrorMessage().find("404"), std::string::npos) << req->ErrorMessage();
    }
}

TEST_F(MyHttpNginxTest, NetworkFailureCarriesTheEngineText) {
    MyHttp http;
    // Nothing is started on this port, so there is no HTTP answer at all and the message has to
    // come from the engine instead of a body.
    auto req = Fetch(http.Get("http://127.0.0.1:" + std::to_string(Nginx::FreePort()) + "/x"));
    EXPECT_TRUE(req->IsError());
    EXPECT_FALSE(req->ErrorMessage().empty());
    // Compared with the engine's own text instead of a fixed sentence, so the wording may differ
    // between platforms.
    EXPECT_EQ(req->ErrorMessage(), static_cast<MyHttpRequest&>(*req).webRequest().error());
}

TEST(MyHttpFakeTest, RangeHeaderAndNotFinishedState) {
    engine::Engine engine{engine::EngineOptions{.clock = std::make_shared<engine::ManualClock>()}};
    auto fake = std::make_shared<engine::web::FakeWebBackend>(engine.mainThread());
    // From here on no socket is used: the test plays the server itself through Respond and Fail.
    engine.SetWebBackend(fake);
    MyHttp http;

    auto ranged = http.Get("http://cdn/f", 65536, 65536);
    auto op = ranged->Send();
    ASSERT_EQ(fake->last().headers.size(), 1u);
    EXPECT_EQ(fake->last().headers[0].first, "Range");
    // The end of a Range header is inclusive: 65536 + 65536 - 1 = 131071.
    EXPECT_EQ(fake->last().headers[0].second, "bytes=65536-131071");
    EXPECT_TRUE(ranged->IsError());  // not finished yet
    EXPECT_NE(ranged->ErrorMessage().find("http://cdn/f"), std::string::npos);
    // The file ends after three bytes: the range is cut at its end.
    fake->Respond(fake->last(), 206, {{"Content-Range", "bytes 65536-65538/65539"}}, "abc");
    // The answer is handed to the backend first, and the step lets the engine deliver it to the
    // operation.
    engine.Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(ranged->IsError());
    EXPECT_EQ(ranged->Text(), "abc");
    // The total after the slash in Content-Range, not the three bytes of the body.
    EXPECT_EQ(ranged->ResourceSize(), 65539);

    auto plain = http.Get("http://cdn/g");
    plain->Send();
    // A plain request must send no Range header, or a server would answer it with 206, which
    // counts as an error.
    EXPECT_TRUE(fake->last().headers.empty());
    fake->Fail(fake->last(), "Could not resolve host: cdn");
    engine.Step();
    EXPECT_TRUE(plain->IsError());
    EXPECT_EQ(plain->ErrorMessage(), "Could not resolve host: cdn");
}

// A ranged answer is good only when its Content-Range names exactly the bytes asked for (cut
// at the end of the file at most) and it carries no more than that.
TEST(MyHttpFakeTest, ARangedAnswerMustNameTheRangeAskedFor) {
    engine::Engine engine{engine::EngineOptions{.clock = std::make_shared<engine::ManualClock>()}};
    auto fake = std::make_shared<engine::web::FakeWebBackend>(engine.mainThread());
    engine.SetWebBackend(fake);
    // Each case is one scripted answer to the same request for bytes 65536-131071. A resourceSize
    // of -1 means that no size of the whole file could be learned.
    struct Case {
        const char* what;
        long status;
        const char* contentRange;  // null: none
        size_t bodyBytes;
        bool error;
        int64_t resourceSize;
        const char* reason;  // a part of FailureReason when an error
    };
    const Case cases[] = {
        {"exact", 206, "bytes 65536-131071/200000", 65536, false, 200000, ""},
        {"unknown total", 206, "bytes 65536-131071/*", 65536, false, -1, ""},
        {"cut at the end of the file", 206, "bytes 65536-65538/65539", 3, false, 65539, ""},
        {"no Content-Range", 206, nullptr, 65536, true, -1, "with Content-Range \"\" instead of bytes 65536-131071"},
        {"another range", 206, "bytes 65537-131072/200000", 65536, true, 200000, "instead of bytes 65536-131071"},
        {"the start of the file", 206, "bytes 0-65535/200000", 65536, true, 200000, "206 Partial Content"},
        {"a garbled header", 206, "bytes x-y/z", 65536, true, -1, "bytes x-y/z"},
        {"one byte too many", 206, "bytes 65536-131071/200000", 65537, true, -1,
         "longer than the 65536 bytes asked for"},
        {"the whole file", 200, nullptr, 65536, true, 65536, "200 OK (the whole file)"},
        {"past the end of a shorter copy", 416, "bytes */1000", 0, true, 1000, "416"},
    };
    MyHttp http;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto request = http.Get("http://cdn/f", 65536, 65536);
        auto op = request->Send();
        engine::web::NameValueList headers;
        // A null leaves the header out altogether, which the failure text then shows as an empty
        // pair of quotes.
        if (c.contentRange) headers.emplace_back("Content-Range", c.contentRange);
        fake->Respond(fake->last(), c.status, headers, std::string(c.bodyBytes, 'x'));
        engine.Step();
        ASSERT_TRUE(op->isDone());
        EXPECT_EQ(request->IsError(), c.error);
        EXPECT_EQ(request->ResourceSize(), c.resourceSize);
        if (c.error) {
            EXPECT_THAT(request->FailureReason(), ::testing::HasSubstr(c.reason));
        }
    }
}

}  // namespace
