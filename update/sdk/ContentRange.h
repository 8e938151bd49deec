#pragma once
// The Content-Range header of an HTTP answer: which bytes of the file the body carries.
//
// Accepted, with nothing before or after:
//   "bytes FIRST-LAST/TOTAL"   bytes FIRST to LAST (both included) of a file of TOTAL bytes
//   "bytes FIRST-LAST/*"       the same, the file's size not told
//   "bytes */TOTAL"            no bytes (a 416 answer): the file has TOTAL bytes
// The unit "bytes" is matched regardless of case and followed by exactly one space. Numbers are
// 1 to 18 decimal digits (no sign, no spaces), so every value fits an int64_t. The parse fails
// (no value) for any other unit or shape, a number out of those bounds, FIRST > LAST, or
// LAST >= TOTAL: a server that sends such a header has not said which bytes it sent.
#include <cstdint>
#include <optional>
#include <string_view>

namespace KarvoSDK {

struct ContentRange {
    bool hasRange = false;  // false for "*/TOTAL"
    int64_t first = 0;
    int64_t last = 0;
    int64_t total = -1;  // -1 for "*"

    static std::optional<ContentRange> Parse(std::string_view value);

    bool operator==(const ContentRange&) const = default;
};

}  // namespace KarvoSDK
