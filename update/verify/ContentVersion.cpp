/*
 * Compares two versions part by part from the left and stops at the first difference, without
 * turning a part into an integer, so no number of digits can overflow.
 */
#include "update/verify/ContentVersion.h"

#include <algorithm>

namespace KarvoSDK {

namespace {

bool IsNumber(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int ComparePart(std::string_view a, std::string_view b) {
    if (IsNumber(a) && IsNumber(b)) {
        // Without leading zeros the longer number is the larger, and equal lengths compare as
        // text: "010" against "9" becomes "10" against "9", 2 digits to 1. An all-zero part
        // shrinks to nothing, so "0" equals "00".
        a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
        b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    }
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The part before the next dot; `rest` moves past it (empty once used up: it then reads "0").
std::string_view NextPart(std::string_view& rest) {
    if (rest.empty()) return "0";
    size_t dot = rest.find('.');
    std::string_view part = rest.substr(0, dot);
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    return part;
}

}  // namespace

int ContentVersion::Compare(std::string_view a, std::string_view b) {
    // Runs until both are used up: "1.2" against "1.2.1" gets a "0" as its third part and is
    // older.
    while (!a.empty() || !b.empty()) {
        int c = ComparePart(NextPart(a), NextPart(b));
        if (c != 0) return c;
    }
    return 0;
}

}  // namespace KarvoSDK
