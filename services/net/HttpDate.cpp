/*
 * Turns one header text into a local date-time in two stages: GmtToLocal picks a form from what
 * the text contains, then the parsers from CalendarText read it. Only the two exact forms pass
 * through the zone's ToLocal; the general parser receives the zone itself. A failed exact parse
 * and a thrown std::exception end in the same value, so callers need no error path.
 */
#include "services/net/HttpDate.h"

#include <cctype>
#include <exception>
#include <optional>
#include <string>

#include "services/net/CalendarText.h"

namespace corvane::services {

namespace {

constexpr std::string_view kOffsetForm = "ddd, dd MMM yyyy HH':'mm':'ss zzz";
constexpr std::string_view kGmtForm = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";

std::string RemoveAll(std::string text, std::string_view what) {
    // The search resumes where the match was erased, so neighbouring matches go too: "00:00:00
    // GMT+08:00" becomes "00:00:00 +08:00".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
    return text;
}

bool ContainsGmtIgnoringCase(std::string_view s) {
    // Adding to i rather than subtracting from size() keeps texts shorter than three characters
    // from wrapping around.
    for (size_t i = 0; i + 3 <= s.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) == 'G' &&
            std::toupper(static_cast<unsigned char>(s[i + 1])) == 'M' &&
            std::toupper(static_cast<unsigned char>(s[i + 2])) == 'T')
            return true;
    return false;
}

}  // namespace

CalendarTime GmtToLocal(std::string_view gmt, const LocalTimeZone& zone) {
    try {
        std::string text(gmt);
        std::optional<std::string_view> form;
        if (text.find("+0") != std::string::npos) {
            text = RemoveAll(text, "GMT");
            form = kOffsetForm;
        }
        // RemoveAll is case-sensitive, so a lower-case "gmt" survives it and replaces the offset
        // form here.
        if (ContainsGmtIgnoringCase(text)) form = kGmtForm;
        if (!form) return ParseGeneral(text, zone);
        auto utc = ParseExactUniversal(text, *form);
        if (!utc) return CalendarTime::MinValue();
        return zone.ToLocal(*utc);
    } catch (const std::exception&) {
        return CalendarTime::MinValue();
    }
}

}  // namespace corvane::services
