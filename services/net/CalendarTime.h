#pragma once
// A calendar date and time of day (proleptic Gregorian, years 1 to 9999, whole seconds),
// the value GMT2Local hands back (the scripts see it as DateTime). Its zero is the minimum date-time, 0001-01-01
// 00:00:00.
#include <cstdint>
#include <string>

namespace corvane::services {

struct CalendarTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    static CalendarTime MinValue() { return {}; }
    static CalendarTime MaxValue() { return {9999, 12, 31, 23, 59, 59}; }
    // Throws std::out_of_range naming the field when the date or time does not exist.
    static CalendarTime Make(int year, int month, int day, int hour, int minute, int second);
    static bool IsValid(int year, int month, int day, int hour, int minute, int second);
    static int DaysInMonth(int year, int month);

    // Seconds since 0001-01-01 00:00:00, and back (clamped to Min/MaxValue).
    int64_t TotalSeconds() const;
    static CalendarTime FromTotalSeconds(int64_t seconds);
    // 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const;

    bool operator==(const CalendarTime&) const = default;
};

// Seconds of 0001-01-01 at 1970-01-01 00:00:00 UTC.
constexpr int64_t kUnixEpochSeconds = 62135596800;

}  // namespace corvane::services
