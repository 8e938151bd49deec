/*
 * Checks that an Instant converts to file times, prints in local time by a pattern, and follows
 * the engine's clock. Zone and clock origin are shared by the whole process, so the fixture sets
 * UTC before each test and restores both after it. The clock test needs a live engine, because
 * Now() reads the manual clock given to it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/text/FormatError.h"
#include "platform/engine/text/Instant.h"

using engine::text::Instant;

namespace {

// Runs each test in a chosen time zone and puts the process's zone back afterwards.
class InstantTest : public ::testing::Test {
protected:
    InstantTest() {
        // The value is copied at once, since the setenv in Zone() may invalidate what getenv
        // returned. saved_ stays empty when TZ was not set, and the destructor then removes the
        // variable.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        Zone("UTC0");
    }
    ~InstantTest() override {
        // Drops any origin fixed by the test, so the next one starts with the automatic origin.
        Instant::ResetClockOrigin();
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        // The C library picks up the changed TZ here.
        tzset();
    }
    std::optional<std::string> saved_;
};

}  // namespace

TEST_F(InstantTest, FileTimesCount100NanosecondsSince1601) {
    EXPECT_EQ(Instant::FromUnixTicks(0).ToFileTimeUtc(), 116444736000000000);
    EXPECT_EQ(Instant::FromUtc(1601, 1, 1, 0, 0, 0).ToFileTimeUtc(), 0);
    // The last argument is in ticks of 100 ns, so 1 shows up as the final digit.
    EXPECT_EQ(Instant::FromUtc(2024, 5, 1, 12, 0, 0, 1).ToFileTimeUtc(), 133590384000000001);
}

TEST_F(InstantTest, LocalTextsFollowThePatternAndTheTimeZone) {
    Instant t = Instant::FromUtc(2024, 2, 29, 23, 5, 9, 1234567);
    EXPECT_EQ(t.ToLocalString("[yyyy-MM-dd HH:mm:ss:ffff]"), "[2024-02-29 23:05:09:1234]");
    EXPECT_EQ(t.ToLocalString("yyyy-MM-dd HH:mm:ss fff"), "2024-02-29 23:05:09 123");
    EXPECT_EQ(t.ToLocalString("yy/M/d h:m:s f fffffff 'yyyy' \\d"), "24/2/29 11:5:9 1 1234567 yyyy d");
    // The sign is reversed in POSIX zone strings: CST-8 is UTC plus eight hours, which carries the
    // time past midnight and over the leap day.
    Zone("CST-8");
    EXPECT_EQ(t.ToLocalString("yyyy-MM-dd HH:mm"), "2024-03-01 07:05");
    // A negative tick count still gives a positive fraction: -1 is 23:59:59.9999999 UTC on the day
    // before, eight hours later in this zone.
    EXPECT_EQ(Instant::FromUnixTicks(-1).ToLocalString("HH:mm:ss fffffff"), "07:59:59 9999999");
    EXPECT_THROW(t.ToLocalString("MMM"), engine::text::FormatError);
}

TEST_F(InstantTest, NowFollowsTheEngineClockFromItsOrigin) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineOptions o;
    o.clock = clock;
    engine::Engine eng(o);

    // Automatic origin: the system time when the clock is first read.
    Instant before = Instant::SystemNow();
    Instant first = Instant::Now();
    EXPECT_GE(first.unixTicks(), before.unixTicks());
    EXPECT_LT(first.unixTicks() - before.unixTicks(), 60 * Instant::kTicksPerSecond);
    clock->Advance(300);
    EXPECT_EQ(Instant::Now().unixTicks() - first.unixTicks(), 300 * Instant::kTicksPerSecond);

    // A fixed origin: exact to the tick.
    Instant origin = Instant::FromUtc(2024, 5, 1, 12, 0, 0);
    Instant::SetClockOrigin(origin);
    // The clock already stands at 300 seconds, and the origin applies to its start, so Now() is
    // 300 seconds past the origin just set.
    EXPECT_EQ(Instant::Now(), origin.AddTicks(300 * Instant::kTicksPerSecond));
    // 0.0001 seconds is 1000 ticks, and none may be lost to rounding.
    clock->Advance(0.0001);
    EXPECT_EQ(Instant::Now(), origin.AddTicks(300 * Instant::kTicksPerSecond + 1000));
}
