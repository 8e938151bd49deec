// The Content-Range parser on arbitrary text: it either refuses the text or returns a range
// that holds together (no negative number, FIRST <= LAST < TOTAL when TOTAL is told) and whose
// canonical text parses back to the same value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "update/sdk/ContentRange.h"

using KarvoSDK::ContentRange;

namespace {

std::string Canonical(const ContentRange& r) {
    const std::string total = r.total < 0 ? "*" : std::to_string(r.total);
    if (!r.hasRange) return "bytes */" + total;
    return "bytes " + std::to_string(r.first) + "-" + std::to_string(r.last) + "/" + total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto range = ContentRange::Parse(text);
    if (!range) return 0;
    if (range->total < -1) std::abort();
    if (range->hasRange) {
        if (range->first < 0 || range->first > range->last) std::abort();
        if (range->total >= 0 && range->last >= range->total) std::abort();
    } else if (range->total < 0 || range->first != 0 || range->last != 0) {
        std::abort();
    }
    if (ContentRange::Parse(Canonical(*range)) != range) std::abort();
    return 0;
}
