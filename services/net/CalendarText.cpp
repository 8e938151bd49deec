/*
 * Converts between CalendarTime and text. Tokenize splits a pattern into letter runs and literals;
 * FormatDateTime writes a value from those tokens, and ParseExactUniversal consumes text with
 * them, moving one shared position forward and giving up at the first mismatch. ParseGeneral uses
 * two regular expressions instead of a pattern. Both parsers validate the fields before any
 * arithmetic, but they differ in result: one gives universal time or nothing, the other local time
 * or an exception.
 */
#include "services/net/CalendarText.h"

#include <cctype>
#include <cstdio>
#include <regex>
#include <stdexcept>

namespace corvane::services {

namespace {

const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Pads with zeros up to width but does not cut: Pad(5, 2) gives 05 and Pad(2024, 2) gives 2024, so
// callers reduce the value first.
std::string Pad(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// Letters outside this set stand for themselves, but a word such as GMT has to be quoted in a
// pattern because its M would be read as the month.
bool IsPatternLetter(char c) { return std::string_view("yMdHhmstfFz").find(c) != std::string_view::npos; }

// One piece of a pattern: a run of one pattern letter, or literal text.
struct Token {
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string literal;
    // Set for quoted and backslash-escaped text, which the exact parser matches ignoring case;
    // other literals must match exactly.
    bool quoted = false;
};

// The run length picks the form, so HH:mm becomes H twice, a literal colon and m twice.
std::vector<Token> Tokenize(std::string_view p) {
    std::vector<Token> out;
    for (size_t i = 0; i < p.size();) {
        char c = p[i];
        if (IsPatternLetter(c)) {
            size_t j = i;
            while (j < p.size() && p[j] == c) ++j;
            out.push_back({c, static_cast<int>(j - i), {}, false});
            i = j;
        } else if (c == '\'' || c == '"') {
            size_t j = p.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text; i then ends one
            // past the size, which also stops the loop.
            if (j == std::string_view::npos) j = p.size();
            out.push_back({0, 0, std::string(p.substr(i + 1, j - i - 1)), true});
            // A backslash at the very end of the pattern has nothing to escape and falls through
            // to the last branch as an ordinary character.
            i = j + 1;
        } else if (c == '\\' && i + 1 < p.size()) {
            out.push_back({0, 0, std::string(1, p[i + 1]), true});
            i += 2;
        } else {
            out.push_back({0, 0, std::string(1, c), false});
            ++i;
        }
    }
    return out;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads between `min` and `max` decimal digits at `at`.
bool Digits(std::string_view s, size_t& at, int min, int max, int& value) {
    // Stops at max even if more digits follow, so with max 2 the text 2024 gives 20 and leaves 24
    // for the next token. The position has moved even on failure, so a caller must not retry from
    // it.
    int n = 0;
    value = 0;
    while (n < max && at < s.size() && s[at] >= '0' && s[at] <= '9') {
        value = value * 10 + (s[at] - '0');
        ++at;
        ++n;
    }
    return n >= min;
}

// Matches one of the names (full, or their first three letters when `abbreviated`), ignoring case.
bool Name(std::string_view s, size_t& at, const char* const* names, int count, bool abbreviated, int& index) {
    for (int i = 0; i < count; ++i) {
        std::string_view name = abbreviated ? std::string_view(names[i], 3) : std::string_view(names[i]);
        // The position moves past matched text alone and so stays within s; at the end substr
        // gives an empty piece that fails the size check instead of throwing.
        if (EqualsIgnoreAsciiCase(s.substr(at, name.size()), name)) {
            at += name.size();
            index = i;
            return true;
        }
    }
    return false;
}

}  // namespace

// The month must be 1 to 12, as it indexes the name table directly; values from Make or the
// parsers satisfy this.
std::string FormatDateTime(const CalendarTime& t, std::string_view pattern) {
    std::string out;
    for (const Token& k : Tokenize(pattern)) {
        int n = k.count;
        switch (k.letter) {
            case 0:
                out += k.literal;
                break;
            case 'y':
                // For 2005, y gives 5, yy gives 05, yyyy gives 2005 and yyyyy gives 02005.
                out += n == 1 ? std::to_string(t.year % 100) : n == 2 ? Pad(t.year % 100, 2) : Pad(t.year, n);
                break;
            case 'M':
                out += n == 1   ? std::to_string(t.month)
                       : n == 2 ? Pad(t.month, 2)
                       : n == 3 ? std::string(kMonthNames[t.month - 1], 3)
                                : kMonthNames[t.month - 1];
                break;
            case 'd':
                out += n == 1   ? std::to_string(t.day)
                       : n == 2 ? Pad(t.day, 2)
                       : n == 3 ? std::string(kDayNames[t.DayOfWeek()], 3)
                                : kDayNames[t.DayOfWeek()];
                break;
            case 'H':
                out += n == 1 ? std::to_string(t.hour) : Pad(t.hour, 2);
                break;
            case 'h': {
                // Twelve-hour clock: 0 and 12 both show as 12, and 13 shows as 1.
                int h = t.hour % 12 == 0 ? 12 : t.hour % 12;
                out += n == 1 ? std::to_string(h) : Pad(h, 2);
                break;
            }
            case 'm':
                out += n == 1 ? std::to_string(t.minute) : Pad(t.minute, 2);
                break;
            case 's':
                out += n == 1 ? std::to_string(t.second) : Pad(t.second, 2);
                break;
            case 't':
                out += n == 1 ? (t.hour < 12 ? "A" : "P") : (t.hour < 12 ? "AM" : "PM");
                break;
            case 'f':
                out += std::string(static_cast<size_t>(n), '0');
                break;
            default:
                break;  // 'F' (whole seconds have no fraction) and 'z' (no zone) write nothing
        }
    }
    return out;
}

std::optional<CalendarTime> ParseExactUniversal(std::string_view s, std::string_view pattern) {
    // Fields the pattern leaves out keep these values, so a time without a date falls on
    // 0001-01-01. A weekday of -1 means no day name was read.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, weekday = -1;
    int offsetMinutes = 0;
    size_t at = 0;
    for (const Token& k : Tokenize(pattern)) {
        int n = k.count;
        bool ok = true;
        switch (k.letter) {
            case 0:
                ok = k.quoted ? EqualsIgnoreAsciiCase(s.substr(at, k.literal.size()), k.literal)
                              : s.substr(at, k.literal.size()) == k.literal;
                if (ok) at += k.literal.size();
                break;
            case 'y':
                // Both y and yy need exactly two digits and land in 2000 to 2099: 24 reads as
                // 2024.
                if (n <= 2) {
                    ok = Digits(s, at, 2, 2, year);
                    year += 2000;
                } else {
                    ok = Digits(s, at, n, n, year);
                }
                break;
            case 'M':
                ok = n <= 2 ? Digits(s, at, n, 2, month) : Name(s, at, kMonthNames, 12, n == 3, month);
                // Name gives a zero-based index: Mar yields 2, which becomes month 3.
                if (ok && n > 2) ++month;
                break;
            case 'd':
                ok = n <= 2 ? Digits(s, at, n, 2, day) : Name(s, at, kDayNames, 7, n == 3, weekday);
                break;
            case 'H':
                ok = Digits(s, at, n == 1 ? 1 : 2, 2, hour);
                break;
            case 'm':
                ok = Digits(s, at, n == 1 ? 1 : 2, 2, minute);
                break;
            case 's':
                ok = Digits(s, at, n == 1 ? 1 : 2, 2, second);
                break;
            case 'z': {
                if (at >= s.size() || (s[at] != '+' && s[at] != '-')) return std::nullopt;
                int sign = s[at] == '-' ? -1 : 1;
                ++at;
                int h = 0, m = 0;
                ok = Digits(s, at, 1, 2, h);
                // One or two letters read hours alone; three or more also need two minute digits,
                // with an optional colon. Both +0530 and +05:30 give 330 minutes.
                if (ok && n >= 3) {
                    if (at < s.size() && s[at] == ':') ++at;
                    ok = Digits(s, at, 2, 2, m);
                }
                // Offsets reach at most 14 hours either way: +14:00 passes and +14:01 does not.
                ok = ok && m < 60 && h * 60 + m <= 14 * 60;
                offsetMinutes = sign * (h * 60 + m);
                break;
            }
            default:
                ok = false;
                break;  // letters the exact forms never use
        }
        if (!ok) return std::nullopt;
    }
    // Text left over after the last token means the pattern did not cover the whole input.
    if (at != s.size()) return std::nullopt;
    if (!CalendarTime::IsValid(year, month, day, hour, minute, second)) return std::nullopt;
    CalendarTime read{year, month, day, hour, minute, second};
    if (weekday >= 0 && read.DayOfWeek() != weekday) return std::nullopt;
    // A positive offset is ahead of universal time, so it is subtracted: 2024-03-01 01:00 at
    // +05:30 becomes 2024-02-29 19:30.
    int64_t utc = read.TotalSeconds() - int64_t{offsetMinutes} * 60;
    // Checked here because FromTotalSeconds would clamp a value outside the calendar to its
    // nearest end instead of reporting it.
    if (utc < 0 || utc > CalendarTime::MaxValue().TotalSeconds()) return std::nullopt;
    return CalendarTime::FromTotalSeconds(utc);
}

CalendarTime ParseGeneral(std::string_view text, const LocalTimeZone& zone) {
    // Throws on each call, so the code after fail() is not reached; the return type is there for
    // form.
    auto fail = [&]() -> CalendarTime {
        throw std::invalid_argument("\"" + std::string(text.substr(0, 80)) + "\" is not a recognised date-time");
    };
    // Bounds the input before the regular expressions run, since the matching cost of std::regex
    // grows with length.
    if (text.size() > 80) fail();
    // Groups 1 to 3 are the date, 4 to 6 the time and 7 the zone. A fraction is matched but not
    // captured, so 7:08:09.5 reads as 7:08:09. Being static, the expression is compiled once.
    static const std::regex numeric(
        R"(^\s*(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d{1,7})?)?)?\s*(Z|UTC|[+-]\d{2}:?\d{2})?\s*$)",
        std::regex::icase);
    // Groups are weekday, day, month, year, three for the time, then the zone. The letters after
    // the first three of a name are accepted unchecked, so March reads as mar.
    static const std::regex named(
        R"(^\s*(?:(sun|mon|tue|wed|thu|fri|sat)[a-z]*,?\s+)?(\d{1,2})\s+(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*\s+(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*(Z|UTC)?\s*$)",
        std::regex::icase);
    std::string s(text);
    std::smatch m;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::string zoneText;
    // A group that took no part gives 0, which makes a date without a time midnight. At most four
    // digits are captured, so stoi cannot overflow.
    auto num = [&](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
    if (std::regex_match(s, m, numeric)) {
        year = num(1), month = num(2), day = num(3), hour = num(4), minute = num(5), second = num(6);
        zoneText = m[7].str();
    } else if (std::regex_match(s, m, named)) {
        static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                             "jul", "aug", "sep", "oct", "nov", "dec"};
        std::string mon = m[3].str();
        for (auto& c : mon) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (int i = 0; i < 12; ++i)
            if (mon == months[i]) month = i + 1;
        day = num(2), year = num(4), hour = num(5), minute = num(6), second = num(7);
        zoneText = m[8].str();
        // The date is validated before its weekday is computed; an invalid one skips this block
        // and fails at the common check below. "Mon, 5 Mar 2024" is refused because that day was a
        // Tuesday.
        if (m[1].matched && CalendarTime::IsValid(year, month, day, hour, minute, second)) {
            static const char* const days[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
            std::string wd = m[1].str();
            for (auto& c : wd) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (wd != days[CalendarTime{year, month, day, 0, 0, 0}.DayOfWeek()]) fail();
        }
    } else {
        fail();
    }
    if (!CalendarTime::IsValid(year, month, day, hour, minute, second)) fail();
    CalendarTime read{year, month, day, hour, minute, second};
    if (zoneText.empty()) return read;
    int64_t offset = 0;
    if (zoneText[0] == '+' || zoneText[0] == '-') {
        // Drops the sign and colon, so +05:30 becomes 0530. The expression guarantees four digits,
        // which both substr calls rely on.
        std::string digits;
        for (char c : zoneText)
            if (c >= '0' && c <= '9') digits += c;
        int h = std::stoi(digits.substr(0, 2)), mi = std::stoi(digits.substr(2, 2));
        if (mi >= 60 || h * 60 + mi > 14 * 60) fail();
        offset = (zoneText[0] == '-' ? -1 : 1) * int64_t{h * 60 + mi} * 60;
    }
    // Goes to universal time first, then to the given zone: 12:00 +05:30 is 06:30 universal.
    // Unlike the exact parser, a result beyond the calendar's ends is clamped by FromTotalSeconds.
    return zone.ToLocal(CalendarTime::FromTotalSeconds(read.TotalSeconds() - offset));
}

}  // namespace corvane::services
