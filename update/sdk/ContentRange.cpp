/*
 * Parses a Content-Range value strictly, giving either a complete result or none. Parse checks the
 * unit, splits the rest at the slash and then the range at the dash, and leaves each number to
 * ParseNumber.
 */
#include "update/sdk/ContentRange.h"

namespace KarvoSDK {

namespace {

constexpr size_t kMaxDigits = 18;  // 10^18 - 1 < 2^63 - 1

std::optional<int64_t> ParseNumber(std::string_view text) {
    // The length limit comes before the loop, so the multiplication cannot overflow. Leading zeros
    // count as digits.
    if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool StartsWithUnit(std::string_view value) {
    constexpr std::string_view kUnit = "bytes ";
    if (value.size() < kUnit.size()) return false;
    for (size_t i = 0; i < kUnit.size(); ++i) {
        char c = value[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kUnit[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<ContentRange> ContentRange::Parse(std::string_view value) {
    if (!StartsWithUnit(value)) return std::nullopt;
    value.remove_prefix(6);
    const size_t slash = value.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view range = value.substr(0, slash), total = value.substr(slash + 1);
    ContentRange r;
    if (total != "*") {
        const auto size = ParseNumber(total);
        if (!size) return std::nullopt;
        r.total = *size;
    }
    if (range == "*") {
        if (r.total < 0) return std::nullopt;  // "*/*" says nothing
        return r;
    }
    const size_t dash = range.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto first = ParseNumber(range.substr(0, dash)), last = ParseNumber(range.substr(dash + 1));
    // Positions start at 0, so with a total of 1000 the highest last byte is 999 and "bytes
    // 0-1000/1000" fails. A total of -1 means unknown and skips this bound.
    if (!first || !last || *first > *last || (r.total >= 0 && *last >= r.total)) return std::nullopt;
    r.hasRange = true;
    r.first = *first;
    r.last = *last;
    return r;
}

}  // namespace KarvoSDK
