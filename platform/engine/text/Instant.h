#pragma once
// An instant of wall-clock time, to 100 ns, and its texts in local time.
//
// Now() follows the running engine's clock, so a manual clock drives the time stamps of
// log lines and file names exactly: Now() = the wall time at clock reading 0 + the clock's
// reading. That origin is taken from the system clock the first time an engine's clock is
// read (so real runs show the real time), or fixed with SetClockOrigin (tests, replays).
// Without a running engine Now() is the system time.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text {

class Instant {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    Instant() = default;
    static Instant FromUnixTicks(int64_t ticks) { return Instant(ticks); }
    // A UTC calendar time; `ticks` adds 100 ns units below the second.
    static Instant FromUtc(int year, int month, int day, int hour, int minute, int second, int64_t ticks = 0);
    static Instant Now();
    static Instant SystemNow();

    // Fixes the wall time at engine clock reading 0, for every engine from now on.
    static void SetClockOrigin(Instant wallAtClockZero);
    // Back to the system clock's origin, taken afresh at the next read.
    static void ResetClockOrigin();

    // 100 ns units since 1970-01-01 00:00 UTC.
    int64_t unixTicks() const { return ticks_; }
    // 100 ns units since 1601-01-01 00:00 UTC (a file time).
    int64_t ToFileTimeUtc() const { return ticks_ + kFileTimeOfUnixEpoch; }
    Instant AddTicks(int64_t ticks) const { return Instant(ticks_ + ticks); }

    // The local time (the process's time zone) written with a date pattern: "yyyy" year,
    // "MM"/"M" month, "dd"/"d" day, "HH"/"H" hour of 24, "hh"/"h" hour of 12, "mm"/"m"
    // minute, "ss"/"s" second, "f" to "fffffff" fractions of a second (cut, not rounded);
    // quoted text and characters after '\' are literal, as is anything else.
    // Throws FormatError for names of months and days ("MMM", "ddd"), which are not supported.
    std::string ToLocalString(std::string_view pattern) const;

    bool operator==(const Instant&) const = default;

private:
    static constexpr int64_t kFileTimeOfUnixEpoch = 116'444'736'000'000'000;
    explicit Instant(int64_t ticks) : ticks_(ticks) {}
    int64_t ticks_ = 0;
};

}  // namespace engine::text
