#pragma once
// Date-time text: custom patterns for the scripts' date, the exact HTTP Date forms, and a
// general parser for other common forms. Day and month names are English (invariant).
//
// Pattern letters (as in the usual custom date-time patterns): yyyy yy y, MMMM MMM MM M,
// dddd ddd dd d, HH H, hh h, mm m, ss s, tt t; '/' and ':' are the separators "/" and ":";
// 'quoted' or "quoted" text and \x are literal; any other character stands for itself.
#include <optional>
#include <string>
#include <string_view>

#include "services/net/CalendarTime.h"
#include "services/net/LocalTimeZone.h"

namespace corvane::services {

std::string FormatDateTime(const CalendarTime& t, std::string_view pattern);

// Parses `text` against a pattern of the letters above (plus zzz, a signed hour and minute
// offset), exactly: names ignore case, dd/HH/mm/ss take two digits, yyyy four, and the day
// name must be the date's. Gives the universal time (the offset subtracted; none: as read),
// or nothing when the text does not fit.
std::optional<CalendarTime> ParseExactUniversal(std::string_view text, std::string_view pattern);

// The general parser: "yyyy-M-d", "yyyy/M/d" or "yyyy.M.d" with an optional time
// ("H:mm[:ss[.fff]]", after a space or 'T') and optional "Z", "UTC" or "+hh:mm"; and
// "[ddd,] d MMM yyyy [H:mm[:ss]] [UTC]". A value with a zone is converted to local time,
// one without is returned as read. Throws std::invalid_argument naming the text otherwise.
CalendarTime ParseGeneral(std::string_view text, const LocalTimeZone& zone);

}  // namespace corvane::services
