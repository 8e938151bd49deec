// Trusted time with a web backend the test answers by hand, and the Date header reading.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/web/FakeWebBackend.h"
#include "services/net/CalendarText.h"
#include "services/net/HttpDate.h"
#include "services/net/NetTimersMgr.h"

using corvane::services::CalendarTime;
using corvane::services::LocalTimeZone;
using engine::web::FakeWebBackend;

namespace {

// Five sources and a fake backend let each test decide which source answers, in what order and in
// which frame. Answers take effect when the engine is stepped, so tests queue them first and then
// call Step.
class NetTimers : public ::testing::Test {
protected:
    NetTimers() {
        config_.timeSources = {"https://a.test/", "https://b.test/", "https://c.test/", "https://d.test/",
                               "https://e.test/"};
        config_.utcOffsetMinutes = 8 * 60;
        // The fake backend is put in before the component exists, so its requests go there and not
        // to the network.
        engine_.SetWebBackend(fake_);
        object_ = engine::SceneObject::Create("net");
        mgr_ = object_->AddComponent<NetTimersMgr>(config_);
        // The first step enables the component, which then registers itself as the instance.
        engine_.Step();
    }
    // The static instance would otherwise keep this component alive into the next test. The body
    // runs before the members are destroyed, so the engine still exists here.
    ~NetTimers() override { NetTimersMgr::instance.reset(); }

    // The returned function holds a reference, so the vector has to outlive the request.
    NetTimersMgr::TextCall Record(std::vector<std::string>& into) {
        return [&into](const std::string& t) { into.push_back(t); };
    }
    // Requests are numbered in the order they were sent, across calls: a second round starts at
    // index 5. An index past the end throws instead of reading junk.
    const engine::web::OutgoingRequest& Sent(size_t i) { return fake_->sent().at(i).request; }

    corvane::services::ServicesConfig config_;
    engine::Engine engine_{engine::EngineOptions{.clock = std::make_shared<engine::ManualClock>()}};
    // The backend is built from the engine's main thread, so engine_ must stay declared above it.
    std::shared_ptr<FakeWebBackend> fake_ = std::make_shared<FakeWebBackend>(engine_.mainThread());
    std::shared_ptr<engine::SceneObject> object_;
    std::shared_ptr<NetTimersMgr> mgr_;
};

TEST_F(NetTimers, RegistersItselfAndAsksEverySourceAtOnce) {
    EXPECT_EQ(NetTimersMgr::instance, mgr_);
    std::vector<std::string> got;
    mgr_->StartGetTimers(Record(got));
    ASSERT_EQ(fake_->sentCount(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Sent(i).url, config_.timeSources[i]);
        EXPECT_EQ(Sent(i).method, "GET");
        EXPECT_EQ(Sent(i).timeoutSeconds, config_.requestTimeoutSeconds);
    }
}

// Each of the four failures is of a different kind, and each adds one to the count. The last
// answer spells its header name "date", so the lookup must ignore case.
TEST_F(NetTimers, FourFailuresAndOneAnswerGiveTheDate) {
    std::vector<std::string> got;
    mgr_->StartGetTimers(Record(got));
    fake_->Fail(Sent(0), "Could not resolve host");
    fake_->Respond(Sent(1), 503, {{"Date", "Tue, 10 Mar 2026 12:00:00 GMT"}});  // an error status counts as failed
    fake_->Respond(Sent(2), 200, {});                                           // no Date header
    fake_->Fail(Sent(3), "Timeout was reached");
    engine_.Step();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(mgr_->autoIndexCounts, 4);
    // 17:30 universal time is 01:30 the next day at UTC+8: the local date is taken.
    fake_->Respond(Sent(4), 200, {{"date", "Tue, 10 Mar 2026 17:30:00 GMT"}});
    engine_.Step();
    EXPECT_EQ(got, std::vector<std::string>{"2026/3/11"});
    // An empty strFuns is what marks that no request is pending.
    EXPECT_FALSE(mgr_->strFuns);
}

TEST_F(NetTimers, FiveFailuresGiveErrorOnce) {
    std::vector<std::string> got;
    mgr_->StartGetTimers(Record(got));
    // All five failures are queued before one step, so they are handled in the same frame, and
    // "Error" must still come once, after the fifth.
    for (size_t i = 0; i < 5; ++i) fake_->Fail(Sent(i), "Connection refused");
    engine_.Step();
    EXPECT_EQ(got, std::vector<std::string>{"Error"});
    EXPECT_EQ(mgr_->autoIndexCounts, 5);
}

// The three answers carry different days, so a late one that got through would show in the
// recorded text. The winner's 00:10 universal time is 08:10 at UTC+8, still 1 February.
TEST_F(NetTimers, FirstAnswerWinsAndASecondRequestWhilePendingIsDropped) {
    std::vector<std::string> first, second;
    mgr_->StartGetTimers(Record(first));
    mgr_->StartGetTimers(Record(second));
    EXPECT_EQ(fake_->sentCount(), 5u);  // the second call asked nobody
    fake_->Respond(Sent(2), 200, {{"Date", "Sun, 01 Feb 2026 00:10:00 GMT"}});
    engine_.Step();
    fake_->Respond(Sent(0), 200, {{"Date", "Mon, 02 Feb 2026 03:00:00 GMT"}});
    fake_->Respond(Sent(1), 200, {{"Date", "Tue, 03 Feb 2026 03:00:00 GMT"}});
    for (size_t i = 3; i < 5; ++i) fake_->Fail(Sent(i), "refused");
    engine_.Step();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], "2026/2/1");
    EXPECT_TRUE(second.empty());
    // Once answered, a new request goes out and can be answered again.
    mgr_->StartGetTimers(Record(second));
    // Five requests from the first round plus five new ones.
    EXPECT_EQ(fake_->sentCount(), 10u);
}

TEST_F(NetTimers, TheFunctionMayStartTheNextRequest) {
    std::vector<std::string> got;
    // This works only if the component clears strFuns before calling the function. If it cleared
    // it later, the inner request would be dropped as a duplicate or lose its own function.
    mgr_->StartGetTimers([&](const std::string& t) {
        got.push_back(t);
        mgr_->StartGetTimers(Record(got));
    });
    fake_->Respond(Sent(0), 200, {{"Date", "Tue, 10 Mar 2026 12:00:00 GMT"}});
    engine_.Step();
    EXPECT_EQ(got.size(), 1u);
    // The inner request is the pending one now, and its five sources have been asked without an
    // answer yet.
    EXPECT_TRUE(mgr_->strFuns);
    EXPECT_EQ(fake_->sentCount(), 10u);
}

TEST(Gmt2Local, HeaderForms) {
    // With two zones a case can show whether the shift was made: 12:00 GMT is 20:00 at UTC+8 but
    // stays 12:00 at UTC.
    LocalTimeZone utc8(8 * 60), utc(0);
    struct Case {
        const char* name;
        const char* header;
        CalendarTime expected;
        const LocalTimeZone* zone;
    };
    // An offset is taken off first and the local one added: 12:00 at +0800 is 04:00 universal and
    // 12:00 again at UTC+8, and 12:00 at +05:30 is 06:30 universal. Text without a zone is not
    // shifted at all. 3 March 2026 really is a Tuesday, so that case is refused for its single
    // digit alone.
    const std::vector<Case> cases = {
        {"standard header, to local", "Tue, 10 Mar 2026 12:00:00 GMT", {2026, 3, 10, 20, 0, 0}, &utc8},
        {"near midnight the local date moves on", "Tue, 10 Mar 2026 17:30:00 GMT", {2026, 3, 11, 1, 30, 0}, &utc8},
        {"GMT compared in any case", "Tue, 10 Mar 2026 12:00:00 gmt", {2026, 3, 10, 12, 0, 0}, &utc},
        {"GMT and +0 offset: GMT removed, offset read",
         "Tue, 10 Mar 2026 12:00:00 GMT+0800",
         {2026, 3, 10, 12, 0, 0},
         &utc8},
        {"offset with a colon", "Tue, 10 Mar 2026 12:00:00 +05:30", {2026, 3, 10, 6, 30, 0}, &utc},
        {"day name must fit the date", "Wed, 10 Mar 2026 12:00:00 GMT", CalendarTime::MinValue(), &utc},
        {"one-digit day does not fit dd", "Tue, 3 Mar 2026 12:00:00 GMT", CalendarTime::MinValue(), &utc},
        {"unparseable", "yesterday-ish", CalendarTime::MinValue(), &utc},
        {"empty", "", CalendarTime::MinValue(), &utc},
        {"no zone: general parser, as read", "2026-03-10 12:34:56", {2026, 3, 10, 12, 34, 56}, &utc8},
        {"general parser with Z", "2026-03-10T23:00:00Z", {2026, 3, 11, 7, 0, 0}, &utc8},
        {"general parser, named month", "10 Mar 2026 08:00", {2026, 3, 10, 8, 0, 0}, &utc8},
        {"impossible date", "Tue, 30 Feb 2026 12:00:00 GMT", CalendarTime::MinValue(), &utc},
    };
    for (const auto& c : cases) EXPECT_EQ(corvane::services::GmtToLocal(c.header, *c.zone), c.expected) << c.name;
}

// A readable date is not required for a source to count as answered: the first header wins even
// when it gives the minimum date, and the other four sources are not waited for.
TEST_F(NetTimers, UnparseableHeaderGivesTheMinimumDate) {
    std::vector<std::string> got;
    mgr_->StartGetTimers(Record(got));
    fake_->Respond(Sent(0), 200, {{"Date", "not a date"}});
    engine_.Step();
    EXPECT_EQ(got, std::vector<std::string>{"0001/1/1"});
}

TEST(DateText, Patterns) {
    // The month, day and time parts are single digits, so padded and plain patterns give different
    // text: "dd" is 07 and "d" is 7, "HH" is 09 and "h" is 9.
    CalendarTime t{2026, 3, 7, 9, 5, 3};
    EXPECT_EQ(corvane::services::FormatDateTime(t, "yyyy/M/d"), "2026/3/7");
    EXPECT_EQ(corvane::services::FormatDateTime(t, "dd.MM.yy HH:mm:ss"), "07.03.26 09:05:03");
    EXPECT_EQ(corvane::services::FormatDateTime(t, "ddd, d MMM yyyy h:mm tt"), "Sat, 7 Mar 2026 9:05 AM");
    // Text in single quotes is copied as it stands and the quotes are dropped.
    EXPECT_EQ(corvane::services::FormatDateTime(t, "yyyy'年'M'月'd'日'"), "2026年3月7日");
    // Converting to seconds and back must lose nothing. The next check ties the constant to
    // midnight on 1 January 1970, which the conversion from Unix time relies on.
    EXPECT_EQ(CalendarTime::FromTotalSeconds(t.TotalSeconds()), t);
    EXPECT_EQ((CalendarTime{1970, 1, 1, 0, 0, 0}).TotalSeconds(), corvane::services::kUnixEpochSeconds);
}

}  // namespace
