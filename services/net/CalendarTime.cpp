/*
 * Does the calendar arithmetic: validates dates, and converts them to and from seconds counted
 * from the start of 0001-01-01. Two helpers map dates to day numbers and back, using years that
 * begin in March and 400-year cycles of 146097 days. TotalSeconds and DayOfWeek assume valid
 * fields, which Make enforces by throwing.
 */
#include "services/net/CalendarTime.h"

#include <stdexcept>

namespace corvane::services {

namespace {

// Days since 0001-01-01 of a valid date.
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count with the previous year, which puts the leap day at the year's
    // end.
    y -= m <= 2;
    const int64_t era = y / 400;
    const int64_t yoe = y - era * 400;
    // Days since 1 March: April 1 gives (153 * 1 + 2) / 5 + 1 - 1 = 31, and January 1 gives 306.
    // That is why 0001-01-01 comes out as day 0 after the shift below.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0000-03-01 based, shifted to 0001-01-01
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, keeping the year within 0 to 399 even on the
    // cycle's last day.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

int CalendarTime::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

bool CalendarTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
    // The month range is tested before DaysInMonth, which indexes its table with it unchecked.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

CalendarTime CalendarTime::Make(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValid(year, month, day, hour, minute, second))
        throw std::out_of_range("date-time " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                                std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                                std::to_string(second) + " does not exist");
    return {year, month, day, hour, minute, second};
}

int64_t CalendarTime::TotalSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

CalendarTime CalendarTime::FromTotalSeconds(int64_t s) {
    // Out-of-range input is clamped, not refused; callers that must detect it check beforehand.
    if (s <= 0) return MinValue();
    if (s >= MaxValue().TotalSeconds()) return MaxValue();
    CalendarTime t;
    CivilFromDays(s / 86400, t.year, t.month, t.day);
    int64_t rest = s % 86400;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// Sunday is 0, matching the order of the day name tables: day number 0 gives (0 + 1) % 7 = 1,
// Monday.
int CalendarTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((DaysFromCivil(year, month, day) + 1) % 7);
}

}  // namespace corvane::services
