#pragma once
// The device's time zone: a fixed offset from a setting, or the host machine's zone.
#include <cstdint>
#include <optional>

#include "services/net/CalendarTime.h"

namespace corvane::services {

class LocalTimeZone {
public:
    // nullopt: the host machine's zone (with its daylight-saving rules).
    explicit LocalTimeZone(std::optional<int> fixedOffsetMinutes = std::nullopt) : fixed_(fixedOffsetMinutes) {}

    // Seconds to add to a universal time to get the local time at that instant.
    int64_t OffsetSecondsAt(const CalendarTime& utc) const;
    // Clamped to the representable range.
    CalendarTime ToLocal(const CalendarTime& utc) const;

private:
    std::optional<int> fixed_;
};

}  // namespace corvane::services
