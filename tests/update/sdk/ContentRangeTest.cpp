// The Content-Range parser: every accepted shape and every way a header can fail to say which
// bytes it carries.
#include <gtest/gtest.h>

#include <optional>

#include "update/sdk/ContentRange.h"

namespace KarvoSDK {
namespace {

// The accepted form is strict: the unit in any case, exactly one space, then plain digits with no
// signs, inner spaces or trailing text. Leading zeros are allowed and read as decimal, so 007 is
// 7.
TEST(ContentRangeTest, ParsesTheThreeShapesAndRefusesEverythingElse) {
    struct Case {
        const char* value;
        // nullopt means that the header is refused as a whole. No partly filled range is handed
        // back.
        std::optional<ContentRange> expected;
    };
    // First and last byte are both inclusive, so the last has to be below the total: 65538 of
    // 65539 passes and 10 of 10 does not. A total of "*" becomes -1, and a range of "*" leaves
    // both ends at 0 with the flag false. Eighteen digits always fit in an int64_t, whose maximum
    // has nineteen, so longer numbers are refused by length, even 1000000000000000000, which would
    // fit.
    const Case cases[] = {
        // valid
        {"bytes 0-65535/200000", ContentRange{true, 0, 65535, 200000}},
        {"bytes 65536-65538/65539", ContentRange{true, 65536, 65538, 65539}},
        {"bytes 7-7/8", ContentRange{true, 7, 7, 8}},
        {"Bytes 0-0/1", ContentRange{true, 0, 0, 1}},
        {"bytes 007-8/9", ContentRange{true, 7, 8, 9}},
        {"bytes 999999999999999998-999999999999999998/999999999999999999",
         ContentRange{true, 999999999999999998, 999999999999999998, 999999999999999999}},
        // star total, star range
        {"bytes 65536-131071/*", ContentRange{true, 65536, 131071, -1}},
        {"bytes */1000", ContentRange{false, 0, 0, 1000}},
        {"bytes */*", std::nullopt},
        // missing or wrong unit
        {"0-1/2", std::nullopt},
        {" 0-1/2", std::nullopt},
        {"items 0-1/2", std::nullopt},
        {"bytes=0-1/2", std::nullopt},
        {"bytes  0-1/2", std::nullopt},
        {"bytes", std::nullopt},
        {"", std::nullopt},
        // reversed, or past the total
        {"bytes 5-3/10", std::nullopt},
        {"bytes 0-10/10", std::nullopt},
        {"bytes 0-0/0", std::nullopt},
        // overflow: more than 18 digits
        {"bytes 0-1/9999999999999999999", std::nullopt},
        {"bytes 0-9223372036854775808/*", std::nullopt},
        {"bytes 1000000000000000000-1000000000000000001/*", std::nullopt},
        // garbage
        {"bytes x-y/z", std::nullopt},
        {"bytes -1-2/3", std::nullopt},
        {"bytes +1-2/3", std::nullopt},
        {"bytes 1-2", std::nullopt},
        {"bytes 1/2", std::nullopt},
        {"bytes -/2", std::nullopt},
        {"bytes 1-/2", std::nullopt},
        {"bytes 1-2/3 ", std::nullopt},
        {"bytes 1-2/3/4", std::nullopt},
        {"bytes 1 - 2/3", std::nullopt},
        {"bytes 1-2-3/4", std::nullopt},
        {"bytes 1-2/", std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the header text to a failure message, since the loop shares one assertion for the
        // whole table.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ContentRange::Parse(c.value), c.expected);
    }
}

}  // namespace
}  // namespace KarvoSDK
