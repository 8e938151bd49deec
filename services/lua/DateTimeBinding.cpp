/*
 * Gives scripts a DateTime value type backed by CalendarTime. Values come from New, Now, the two
 * limits or AddSeconds, and arithmetic and comparison both go through the total of seconds. Now
 * takes its reading from the engine clock by way of formatted text.
 */
#include <cstdio>
#include <string>

#include "platform/engine/text/Instant.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "services/lua/ServicesBindings.h"
#include "services/net/CalendarTime.h"

namespace corvane::services {

namespace {

// Pads with zeros to a fixed layout: year 2024, month 3, day 5 at 7:08:09 reads "2024-03-05
// 07:08:09".
std::string DateTimeText(const CalendarTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// The engine clock's "now" in local time (a manual clock drives it exactly).
CalendarTime LocalNow() {
    // The pattern and the sscanf format below must list the same six numbers in the same order,
    // since position alone decides which field each one fills.
    const std::string t = engine::text::Instant::Now().ToLocalString("yyyy M d H m s");
    CalendarTime d;
    std::sscanf(t.c_str(), "%d %d %d %d %d %d", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
    return d;
}

}  // namespace

void BindDateTime(engine::lua::ClassRegistry& classes) {
    using engine::lua::Access;
    // Read-only fields keep a script from editing a valid date into one that does not exist; a
    // different date has to be made as a new value.
    classes.Class<CalendarTime>("DateTime")
        .Field("year", &CalendarTime::year, Access::ReadOnly)
        .Field("month", &CalendarTime::month, Access::ReadOnly)
        .Field("day", &CalendarTime::day, Access::ReadOnly)
        .Field("hour", &CalendarTime::hour, Access::ReadOnly)
        .Field("minute", &CalendarTime::minute, Access::ReadOnly)
        .Field("second", &CalendarTime::second, Access::ReadOnly)
        // A date that does not exist is an error naming it.
        .Function("New", &CalendarTime::Make)
        .Function("Now", &LocalNow)
        .StaticProperty("MinValue", &CalendarTime::MinValue)
        .StaticProperty("MaxValue", &CalendarTime::MaxValue)
        .Function("DaysInMonth", &CalendarTime::DaysInMonth)
        .Property("DayOfWeek", &CalendarTime::DayOfWeek)  // 0 Sunday .. 6 Saturday
        .Property("TotalSeconds", [](const CalendarTime& d) { return static_cast<double>(d.TotalSeconds()); })
        .Method("AddSeconds",
                [](const CalendarTime& d, double seconds) {
                    // The cast cuts the fraction toward zero: 1.9 adds one second and -1.9 takes
                    // one away. The original value is unchanged.
                    return CalendarTime::FromTotalSeconds(d.TotalSeconds() + static_cast<int64_t>(seconds));
                })
        // Negative, 0 or positive as a is earlier than, the same as or later than b.
        .Function("Compare",
                  [](const CalendarTime& a, const CalendarTime& b) {
                      const auto x = a.TotalSeconds(), y = b.TotalSeconds();
                      // Comparing the totals rather than subtracting them cannot overflow and
                      // gives exactly -1, 0 or 1.
                      return x < y ? -1 : x > y ? 1 : 0;
                  })
        .ValueEquality()
        .ToString(&DateTimeText);
}

}  // namespace corvane::services
