#include <gtest/gtest.h>

#include <string>

#include "platform/engine/text/Utf16.h"

using namespace engine::text;

TEST(Utf16, LengthsCountUtf16UnitsOfEachCharacter) {
    EXPECT_EQ(Utf16Length(""), 0u);
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("日本語"), 3u);  // 9 bytes
    EXPECT_EQ(Utf16Length("é😀"), 3u);      // 2 + 4 bytes: one unit and a surrogate pair
    EXPECT_EQ(Utf16Length("a\xFF"
                          "b"),
              3u);  // a malformed byte counts as one
}

TEST(Utf16, CutsFallBetweenCharacters) {
    struct Case {
        const char* text;
        size_t units;
        const char* left;
        const char* dropLast;
    };
    Case cases[] = {
        {"abcdef", 2, "ab", "abcd"}, {"日本語", 2, "日本", "日"},
        {"a😀b", 2, "a", "a"},  // the pair does not fit in 2 units after "a"; dropping 2 from the end cuts it
        {"a😀b", 3, "a😀", "a"},       {"ab", 5, "ab", ""},
        {"ab", 0, "", "ab"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.units));
        EXPECT_EQ(Utf16Left(c.text, c.units), c.left);
        EXPECT_EQ(Utf16DropLast(c.text, c.units), c.dropLast);
        EXPECT_EQ(Utf16PrefixBytes(c.text, c.units), std::string(c.left).size());
    }
}
