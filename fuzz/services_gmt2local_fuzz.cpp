// Fuzz target: reading HTTP Date header values (both exact forms, the general parser).
// Any text must give a valid date-time, never an exception or a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/net/HttpDate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using corvane::services::CalendarTime;
    for (int offset : {0, 8 * 60, -14 * 60, 14 * 60}) {
        CalendarTime t = corvane::services::GmtToLocal(text, corvane::services::LocalTimeZone(offset));
        if (!CalendarTime::IsValid(t.year, t.month, t.day, t.hour, t.minute, t.second)) std::abort();
    }
    return 0;
}
