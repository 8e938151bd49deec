#include <cstdio>
#include <string>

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
        .ToString(&DateTimeText);
}

}  // namespace corvane::services
