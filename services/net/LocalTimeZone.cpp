/*
 * Finds the offset for a given instant, from the fixed setting or the host's zone, and shifts the
 * time by it.
 */
#include "services/net/LocalTimeZone.h"

#include <ctime>

namespace corvane::services {

int64_t LocalTimeZone::OffsetSecondsAt(const CalendarTime& utc) const {
    // Minutes to seconds: 480 gives 28800.
    if (fixed_) return int64_t{*fixed_} * 60;
    time_t t = static_cast<time_t>(utc.TotalSeconds() - kUnixEpochSeconds);
    tm local{};
    // An instant the host cannot convert is treated as offset zero.
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

CalendarTime LocalTimeZone::ToLocal(const CalendarTime& utc) const {
    return CalendarTime::FromTotalSeconds(utc.TotalSeconds() + OffsetSecondsAt(utc));
}

}  // namespace corvane::services
