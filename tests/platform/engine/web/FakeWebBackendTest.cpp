// The test double other teams use, and through it the request's main-thread rules: what is
// recorded, and that answers appear at the integration step only.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/web/FakeWebBackend.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebRequestOperation.h"

using namespace engine;
using namespace engine::web;

namespace {

class FakeWeb : public ::testing::Test {
protected:
    // The body runs after both members are initialised, so the engine and the fake exist before
    // they are joined.
    FakeWeb() { engine_.SetWebBackend(fake_); }
    Engine engine_{EngineOptions{.clock = std::make_shared<ManualClock>()}};
    // Must be declared after engine_, because its initialiser calls engine_.mainThread() and
    // members are built in order of declaration. The engine shares ownership with the fixture, so
    // the tests can still answer requests through this pointer.
    std::shared_ptr<FakeWebBackend> fake_ = std::make_shared<FakeWebBackend>(engine_.mainThread());
};

TEST_F(FakeWeb, RecordsWhatWasSent) {
    auto get = WebRequest::Get("http://cdn.test/a.bin");
    get->SetRequestHeader("Range", "bytes=0-65535");
    get->SetRequestHeader("range", "bytes=10-20");  // same header, ignoring case: replaced
    get->SetRequestHeader("X-Device", "abc");
    get->SetTimeout(30);
    get->Send();
    // Neither the request nor its operation is kept here; the fake's record of what was sent
    // remains readable.
    WebRequest::Post("http://api.test/login", {{"user", "a b"}, {"pass", "x&y"}})->Send();

    ASSERT_EQ(fake_->sentCount(), 2u);
    const OutgoingRequest& g = fake_->sent()[0].request;
    EXPECT_EQ(g.url, "http://cdn.test/a.bin");
    EXPECT_EQ(g.method, "GET");
    // The second call replaced the first header in place: the entry keeps its position before
    // X-Device but takes the new spelling and value.
    EXPECT_EQ(g.headers, (NameValueList{{"range", "bytes=10-20"}, {"X-Device", "abc"}}));
    EXPECT_EQ(g.timeoutSeconds, 30);
    EXPECT_EQ(g.body, "");
    const OutgoingRequest& p = fake_->last();
    EXPECT_EQ(p.method, "POST");
    // The fields are recorded as given and also as the encoded body, so a test can check names and
    // values without decoding.
    EXPECT_EQ(p.form, (NameValueList{{"user", "a b"}, {"pass", "x&y"}}));
    EXPECT_EQ(p.body, "user=a+b&pass=x%26y");
    // Post adds this header itself; the test set none.
    EXPECT_EQ(p.headers, (NameValueList{{"Content-Type", "application/x-www-form-urlencoded"}}));
    EXPECT_EQ(fake_->unanswered().size(), 2u);
}

TEST_F(FakeWeb, AnswerAppearsAtTheNextFrameOnly) {
    auto req = WebRequest::Get("http://cdn.test/a.bin");
    auto op = req->Send();
    int completions = 0;
    op->completed.AddListener([&](AsyncOperation&) { ++completions; });
    // Queues the answer without touching the request. The two cookie headers differ only in case
    // and must come out as one value, "a=1, b=2".
    fake_->Respond(fake_->last(), 206,
                   {{"Content-Range", "bytes 0-3/10"}, {"Set-Cookie", "a=1"}, {"set-cookie", "b=2"}}, "abcd");
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(req->result(), WebResult::InProgress);
    EXPECT_EQ(completions, 0);

    engine_.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(req->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(req->result(), WebResult::Success);
    EXPECT_EQ(req->responseCode(), 206);
    EXPECT_EQ(req->text(), "abcd");
    EXPECT_EQ(req->GetResponseHeader("CONTENT-range"), "bytes 0-3/10");
    EXPECT_EQ(req->GetResponseHeader("Set-Cookie"), "a=1, b=2");
    EXPECT_EQ(fake_->unanswered().size(), 0u);
    EXPECT_EQ(fake_->inFlightCount(), 0u);
    // A request can be answered once; a second answer to the same one is a logic error in the test
    // that gives it.
    EXPECT_THROW(fake_->Respond(fake_->last(), 200), std::logic_error);
}

TEST_F(FakeWeb, ProgressIsExactAndChangesAtTheFrame) {
    auto req = WebRequest::Get("http://cdn.test/big");
    auto op = req->Send();
    // 50 of 200 bytes makes 0.25. The report is held until the frame, so the byte count still
    // reads 0 on the next line.
    fake_->Progress(fake_->last(), 50, 200);
    EXPECT_EQ(req->downloadedBytes(), 0u);
    engine_.Step();
    EXPECT_EQ(req->downloadedBytes(), 50u);
    EXPECT_FLOAT_EQ(req->downloadProgress(), 0.25f);
    EXPECT_FLOAT_EQ(op->progress(), 0.25f);
    EXPECT_FALSE(op->isDone());

    fake_->Progress(fake_->last(), 70, -1);  // length unknown
    engine_.Step();
    EXPECT_EQ(req->downloadedBytes(), 70u);
    // Without a total there is no fraction to give, so progress drops from 0.25 back to 0 while
    // the byte count goes on rising.
    EXPECT_FLOAT_EQ(req->downloadProgress(), 0.0f);
}

TEST_F(FakeWeb, FailuresReadLikeTheRealBackend) {
    auto refused = WebRequest::Get("http://down.test/");
    refused->Send();
    // Fail gives ConnectionError unless a result is passed, as the third request does with
    // DataProcessingError.
    fake_->Fail(fake_->last(), "Cannot connect to destination host");
    auto server = WebRequest::Get("http://up.test/");
    server->Send();
    // Only the code is given; the status line with its reason phrase is made up from it, in the
    // form a server would send.
    fake_->Respond(fake_->last(), 500, {}, "oops");
    auto broken = WebRequest::Get("http://up.test/z");
    broken->Send();
    fake_->Fail(fake_->last(), "bad data", WebResult::DataProcessingError);
    // All three outcomes were queued beforehand, so this one frame delivers them together.
    engine_.Step();

    EXPECT_EQ(refused->result(), WebResult::ConnectionError);
    EXPECT_EQ(refused->responseCode(), 0);
    EXPECT_EQ(refused->error(), "Cannot connect to destination host");
    EXPECT_EQ(server->result(), WebResult::ProtocolError);
    EXPECT_EQ(server->error(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(server->text(), "oops");
    EXPECT_EQ(broken->result(), WebResult::DataProcessingError);
}

TEST_F(FakeWeb, AbortWinsOverAnAnswerNotYetSeen) {
    auto req = WebRequest::Get("http://cdn.test/a");
    auto op = req->Send();
    // The answer is already queued when Abort is called, and still loses: the body "late" must not
    // be seen.
    fake_->Respond(fake_->last(), 200, {}, "late");
    req->Abort();
    // The backend learns of the abort at once, while the operation is only done after the next
    // frame.
    EXPECT_TRUE(fake_->sent()[0].aborted);
    EXPECT_FALSE(op->isDone());
    engine_.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(req->result(), WebResult::ConnectionError);
    EXPECT_EQ(req->error(), "Request aborted");
    EXPECT_TRUE(req->data().empty());
    req->Abort();  // once done it changes nothing
    EXPECT_EQ(req->error(), "Request aborted");
}

TEST_F(FakeWeb, ReplacingTheBackendAbortsWhatIsInFlight) {
    auto req = WebRequest::Get("http://cdn.test/a");
    auto op = req->Send();
    // The engine lets go of the old fake here and the fixture does so on the next line, so the
    // abort must reach the request without the test keeping that backend alive.
    engine_.SetWebBackend(std::make_shared<FakeWebBackend>(engine_.mainThread()));
    fake_.reset();
    EXPECT_FALSE(op->isDone());
    engine_.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(req->error(), "Request aborted");
}

TEST_F(FakeWeb, MisuseIsRefusedWithAClearError) {
    auto req = WebRequest::Get("http://cdn.test/a");
    EXPECT_THROW(req->SetRequestHeader("", "x"), std::invalid_argument);
    EXPECT_THROW(req->SetRequestHeader("Bad Name", "x"), std::invalid_argument);
    // A line break in a value would start a header line of its own, so it is refused.
    EXPECT_THROW(req->SetRequestHeader("X-Ok", "a\r\nInjected: 1"), std::invalid_argument);
    EXPECT_THROW(req->SetTimeout(-1), std::invalid_argument);
    req->Send();
    // Sending freezes the request: it can't be sent twice or given further headers.
    EXPECT_THROW(req->Send(), std::logic_error);
    EXPECT_THROW(req->SetRequestHeader("X-Late", "1"), std::logic_error);
    // This backend lives on the stack with no shared_ptr owning it, unlike those made with
    // make_shared, and Send refuses to use it.
    FakeWebBackend unowned(engine_.mainThread());
    EXPECT_THROW(WebRequest::Get("http://x/")->Send(unowned), std::logic_error);
}

}  // namespace
