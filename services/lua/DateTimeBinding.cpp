#include <cstdio>
#include <string>

#include "platform/engine/text/DateTime.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "services/lua/ServicesBindings.h"
#include "services/net/DateTime.h"

namespace corvane::services {

namespace {

std::string DateTimeText(const DateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// The engine clock's "now" in local time (a manual clock drives it exactly).
DateTime LocalNow() {
    const std::string t = engine::text::DateTime::Now().ToLocalString("yyyy M d H m s");
    DateTime d;
    std::sscanf(t.c_str(), "%d %d %d %d %d %d", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
    return d;
}

}  // namespace

void BindDateTime(engine::lua::ClassRegistry& classes) {
    using engine::lua::Access;
    classes.Class<DateTime>("DateTime")
        .Field("year", &DateTime::year, Access::ReadOnly)
        .Field("month", &DateTime::month, Access::ReadOnly)
        .Field("day", &DateTime::day, Access::ReadOnly)
        .Field("hour", &DateTime::hour, Access::ReadOnly)
        .Field("minute", &DateTime::minute, Access::ReadOnly)
        .Field("second", &DateTime::second, Access::ReadOnly)
        // A date that does not exist is an error naming it.
        .Function("New", &DateTime::Make)
        .Function("Now", &LocalNow)
        .StaticProperty("MinValue", &DateTime::MinValue)
        .StaticProperty("MaxValue", &DateTime::MaxValue)
        .Function("DaysInMonth", &DateTime::DaysInMonth)
        .Property("DayOfWeek", &DateTime::DayOfWeek)  // 0 Sunday .. 6 Saturday
        .Property("TotalSeconds", [](const DateTime& d) { return static_cast<double>(d.TotalSeconds()); })
        .Method("AddSeconds",
                [](const DateTime& d, double seconds) {
                    return DateTime::FromTotalSeconds(d.TotalSeconds() + static_cast<int64_t>(seconds));
                })
        // Negative, 0 or positive as a is earlier than, the same as or later than b.
        .Function("Compare",
                  [](const DateTime& a, const DateTime& b) {
                      const auto x = a.TotalSeconds(), y = b.TotalSeconds();
                      return x < y ? -1 : x > y ? 1 : 0;
                  })
        .ValueEquality()
        .ToString(&DateTimeText);
}

}  // namespace corvane::services
