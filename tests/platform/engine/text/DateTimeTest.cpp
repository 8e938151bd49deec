/*
 * Checks conversion to file times, local text patterns and the link between Now() and the engine's
 * clock. The time zone and the clock origin outlast a single test, so the fixture starts each test
 * in UTC and undoes both afterwards. Now() is read with an engine alive on a manual clock, which
 * the test moves with Advance().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/text/DateTime.h"
#include "platform/engine/text/FormatError.h"

using engine::text::DateTime;

namespace {

// Runs each test in a chosen time zone and puts the process's zone back afterwards.
class DateTimeTest : public ::testing::Test {
protected:
    DateTimeTest() {
        // Copied before setenv, which may invalidate the pointer from getenv. An empty optional
        // means TZ was unset, which differs from set to empty.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        Zone("UTC0");
    }
    ~DateTimeTest() override {
        // A fixed origin set by one test would otherwise carry over into the next.
        DateTime::ResetClockOrigin();
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    std::optional<std::string> saved_;
};

}  // namespace

TEST_F(DateTimeTest, FileTimesCount100NanosecondsSince1601) {
    // 1601 to 1970 is 134774 days of 864000000000 ticks each.
    EXPECT_EQ(DateTime::FromUnixTicks(0).ToFileTimeUtc(), 116444736000000000);
    EXPECT_EQ(DateTime::FromUtc(1601, 1, 1, 0, 0, 0).ToFileTimeUtc(), 0);
    EXPECT_EQ(DateTime::FromUtc(2024, 5, 1, 12, 0, 0, 1).ToFileTimeUtc(), 133590384000000001);
}

TEST_F(DateTimeTest, LocalTextsFollowThePatternAndTheTimeZone) {
    DateTime t = DateTime::FromUtc(2024, 2, 29, 23, 5, 9, 1234567);
    EXPECT_EQ(t.ToLocalString("[yyyy-MM-dd HH:mm:ss:ffff]"), "[2024-02-29 23:05:09:1234]");
    EXPECT_EQ(t.ToLocalString("yyyy-MM-dd HH:mm:ss fff"), "2024-02-29 23:05:09 123");
    EXPECT_EQ(t.ToLocalString("yy/M/d h:m:s f fffffff 'yyyy' \\d"), "24/2/29 11:5:9 1 1234567 yyyy d");
    // POSIX zone strings count west as positive, so CST-8 is eight hours ahead of UTC: 23:05 on 29
    // February becomes 07:05 on 1 March.
    Zone("CST-8");
    EXPECT_EQ(t.ToLocalString("yyyy-MM-dd HH:mm"), "2024-03-01 07:05");
    // One tick before 1970 has to round down to second 59 with a fraction of 9999999, not towards
    // zero.
    EXPECT_EQ(DateTime::FromUnixTicks(-1).ToLocalString("HH:mm:ss fffffff"), "07:59:59 9999999");
    EXPECT_THROW(t.ToLocalString("MMM"), engine::text::FormatError);
}

TEST_F(DateTimeTest, NowFollowsTheEngineClockFromItsOrigin) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineOptions o;
    o.clock = clock;
    engine::Engine eng(o);

    // Automatic origin: the system time when the clock is first read.
    DateTime before = DateTime::SystemNow();
    DateTime first = DateTime::Now();
    EXPECT_GE(first.unixTicks(), before.unixTicks());
    EXPECT_LT(first.unixTicks() - before.unixTicks(), 60 * DateTime::kTicksPerSecond);
    clock->Advance(300);
    EXPECT_EQ(DateTime::Now().unixTicks() - first.unixTicks(), 300 * DateTime::kTicksPerSecond);

    // A fixed origin: exact to the tick.
    DateTime origin = DateTime::FromUtc(2024, 5, 1, 12, 0, 0);
    DateTime::SetClockOrigin(origin);
    // The 300 seconds advanced before the origin was set still count: the origin is the time at
    // the clock's start, not at this call.
    EXPECT_EQ(DateTime::Now(), origin.AddTicks(300 * DateTime::kTicksPerSecond));
    clock->Advance(0.0001);
    EXPECT_EQ(DateTime::Now(), origin.AddTicks(300 * DateTime::kTicksPerSecond + 1000));
}
