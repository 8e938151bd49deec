#pragma once
// Reading an HTTP Date header value into a local date-time, the way the trusted-time
// component does it:
//   - a value containing "+0" loses every "GMT" and is read as
//     "ddd, dd MMM yyyy HH':'mm':'ss zzz" (a numeric offset);
//   - then a value containing "GMT" (in any case) is read as "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
//   - a value with neither goes to the general parser and is returned as it reads;
//   - the two exact forms are read as universal time and converted to the device's zone.
// Any value that does not parse gives the minimum date-time.
#include <string_view>

#include "services/net/CalendarTime.h"
#include "services/net/LocalTimeZone.h"

namespace corvane::services {

CalendarTime GmtToLocal(std::string_view gmt, const LocalTimeZone& zone);

}  // namespace corvane::services
