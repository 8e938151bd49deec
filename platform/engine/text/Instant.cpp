/*
 * Maps engine clock readings to wall time and writes instants as local date text. Now adds the
 * clock's reading to one process-wide origin, which a mutex guards because reads, SetClockOrigin
 * and ResetClockOrigin all touch it. ToLocalString splits the tick count into whole seconds and a
 * fraction, converts the seconds through a per-thread cache, then walks the pattern one run of
 * equal characters at a time.
 */
#include "platform/engine/text/Instant.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/engine/text/FormatError.h"

namespace engine::text {

namespace {

struct Origin {
    std::mutex mutex;
    // While set, Now leaves the origin alone whichever clock it reads.
    bool fixed = false;
    const Clock* clock = nullptr;  // the clock the automatic origin was taken for
    int64_t ticks = 0;
};

Origin& TheOrigin() {
    static Origin origin;
    return origin;
}

// C++ division truncates toward zero; this rounds down, so that instants before 1970 split
// properly: tick -1 becomes second -1 with fraction 9999999, not second 0 with a negative
// fraction.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Appends `value` (>= 0) with at least `width` digits.
void AppendPadded(std::string& out, long value, size_t width) {
    char digits[24];
    size_t n = 0;
    // Digits come out lowest first, and the loop runs once even for 0. Padding zeros therefore go
    // behind them: 7 at width 2 is stored as "70" and read back as "07".
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (; n < width; ++n) digits[n] = '0';
    while (n > 0) out.push_back(digits[--n]);
}

// localtime_r is slow with a zone file (~1 µs); log time stamps ask for the same second over
// and over, so the last conversion is kept per thread, keyed by the second and the TZ setting.
std::tm LocalTime(std::time_t seconds) {
    thread_local struct {
        // Needed because second 0 is a real time and could match the untouched cache.
        bool valid = false;
        std::time_t seconds = 0;
        std::string zone;
        std::tm local{};
    } cache;
    const char* tz = std::getenv("TZ");
    // An unset TZ gets a marker of its own, so it differs from one that is set but empty.
    std::string_view zone = tz ? tz : "\x01unset";
    if (!cache.valid || cache.seconds != seconds || cache.zone != zone) {
        localtime_r(&seconds, &cache.local);
        cache.valid = true;
        cache.seconds = seconds;
        cache.zone = zone;
    }
    return cache.local;
}

constexpr int64_t kPowersOf10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

}  // namespace

Instant Instant::FromUtc(int year, int month, int day, int hour, int minute, int second, int64_t ticks) {
    using namespace std::chrono;
    sys_days date = year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // The time fields are simply added up, so values past their usual range carry over: hour 24 is
    // midnight of the next day.
    int64_t seconds = date.time_since_epoch().count() * 86400LL + hour * 3600LL + minute * 60LL + second;
    return Instant(seconds * kTicksPerSecond + ticks);
}

Instant Instant::SystemNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return Instant(
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>>(since).count());
}

Instant Instant::Now() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return SystemNow();
    const Clock& clock = engine->clock();
    int64_t elapsed = std::llround(clock.Now() * kTicksPerSecond);
    Origin& origin = TheOrigin();
    std::lock_guard lock(origin.mutex);
    // Another clock object means a new origin, chosen so that this first reading gives the present
    // system time. A reading of 5 s at 12:00:05 puts the origin at 12:00:00; a later reading of 7
    // s gives 12:00:07, even if the system clock was changed in between.
    if (!origin.fixed && origin.clock != &clock) {
        origin.clock = &clock;
        origin.ticks = SystemNow().ticks_ - elapsed;
    }
    return Instant(origin.ticks + elapsed);
}

void Instant::SetClockOrigin(Instant wallAtClockZero) {
    Origin& origin = TheOrigin();
    std::lock_guard lock(origin.mutex);
    origin.fixed = true;
    origin.clock = nullptr;
    origin.ticks = wallAtClockZero.ticks_;
}

void Instant::ResetClockOrigin() {
    Origin& origin = TheOrigin();
    std::lock_guard lock(origin.mutex);
    origin.fixed = false;
    // With no clock remembered, the next Now sees a mismatch and takes a new origin.
    origin.clock = nullptr;
}

std::string Instant::ToLocalString(std::string_view pattern) const {
    std::time_t seconds = static_cast<std::time_t>(FloorDiv(ticks_, kTicksPerSecond));
    int64_t fraction = ticks_ - static_cast<int64_t>(seconds) * kTicksPerSecond;
    std::tm local = LocalTime(seconds);

    std::string out;
    out.reserve(pattern.size() + 8);
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        auto unsupported = [&] {
            throw FormatError("date format \"" + std::string(pattern) + "\": \"" + std::string(run, c) +
                              "\" is not supported");
        };
        switch (c) {
            case 'y':
                // Just a run of two cuts the year to its last two digits; "y" still writes 2024 in
                // full.
                AppendPadded(out, run == 2 ? (local.tm_year + 1900) % 100 : local.tm_year + 1900, run);
                break;
            case 'M':
                if (run > 2) unsupported();
                AppendPadded(out, local.tm_mon + 1, run);
                break;
            case 'd':
                if (run > 2) unsupported();
                AppendPadded(out, local.tm_mday, run);
                break;
            case 'H':
                if (run > 2) unsupported();
                AppendPadded(out, local.tm_hour, run);
                break;
            case 'h':
                if (run > 2) unsupported();
                // Hours 0 and 12 are both written as 12, and 13 becomes 1.
                AppendPadded(out, local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12, run);
                break;
            case 'm':
                if (run > 2) unsupported();
                AppendPadded(out, local.tm_min, run);
                break;
            case 's':
                if (run > 2) unsupported();
                AppendPadded(out, local.tm_sec, run);
                break;
            case 'f':
                if (run > 7) unsupported();
                // Dividing drops the digits beyond the run: fraction 0056789 under "fff" is 56789
                // / 10000 = 5, padded to "005".
                AppendPadded(out, static_cast<long>(fraction / kPowersOf10[7 - run]), run);
                break;
            case '\'':
            case '"': {
                // The search starts from i and not from the run length, so two adjacent quotes
                // form an empty literal.
                size_t close = pattern.find(c, i + 1);
                if (close == std::string_view::npos)
                    throw FormatError("date format \"" + std::string(pattern) + "\": unclosed quote");
                out += pattern.substr(i + 1, close - i - 1);
                i = close + 1;
                continue;
            }
            case '\\':
                // A backslash that ends the pattern writes nothing.
                if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
                i += 2;
                continue;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace engine::text
