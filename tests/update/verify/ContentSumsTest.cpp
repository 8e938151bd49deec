// The "_sums" text round trip and what its parser refuses, and the order of content versions.
#include <gtest/gtest.h>

#include <string>

#include "update/karvo/Errors.h"
#include "update/verify/ContentSums.h"
#include "update/verify/ContentVersion.h"

using KarvoSDK::ContentSums;
using KarvoSDK::ContentVersion;

namespace {

// Has the shape of a SHA-256 in hex, 64 lowercase digits; no content is hashed in these tests.
const std::string kHash(64, 'a');

TEST(ContentSumsTest, FormatAndParseRoundTrip) {
    ContentSums sums;
    sums.version = "1.2.3";
    sums.entries = {{"ui", 10, kHash}, {"empty", 0, std::string(64, '0')}};
    const std::string text = ContentSums::Format(sums);
    // The header carries the format number and then the version, and each line ends with a
    // newline, the last one too.
    EXPECT_EQ(text, "corvane-sums/1/1.2.3\nui/10/" + kHash + "\nempty/0/" + std::string(64, '0') + "\n");
    ContentSums back = ContentSums::Parse(text);
    EXPECT_EQ(back.version, "1.2.3");
    EXPECT_EQ(back.entries, sums.entries);
    // Find gives null for a name it does not know, so this must stop the test before the pointer
    // is used. Names are case-sensitive, as the lookup of "UI" shows.
    ASSERT_NE(back.Find("ui"), nullptr);
    EXPECT_EQ(back.Find("ui")->size, 10);
    EXPECT_EQ(back.Find("UI"), nullptr);
}

TEST(ContentSumsTest, RefusesAnythingElseNamingTheLine) {
    const std::string head = "corvane-sums/1/1.0\n";
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"", "line 1"},
        {"sums/1.0\n", "line 1: expected the header"},
        {"corvane-sums/1/\n", "line 1"},
        {head + "ui/10/" + kHash, "line 2: the line does not end"},
        {head + "ui/10\n", "line 2: expected name/size/sha256"},
        {head + "ui/10/" + kHash + "/x\n", "line 2"},
        {head + "ui/-1/" + kHash + "\n", "line 2: the size"},
        {head + "ui/1x/" + kHash + "\n", "line 2: the size"},
        {head + "ui/10/" + std::string(64, 'A') + "\n", "line 2: the SHA-256"},
        {head + "ui/10/" + kHash.substr(1) + "\n", "line 2: the SHA-256"},
        {head + "../x/10/" + kHash + "\n", "line 2"},
        {head + "ui/1/" + kHash + "\nui/2/" + kHash + "\n", "line 3: names ui a second time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ContentSums::Parse(c.text);
            // Reached only when Parse did not throw. An exception of another type is not caught
            // here and fails the test.
            ADD_FAILURE() << "parsed";
        } catch (const Karvo::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("_sums"), std::string::npos) << e.what();
        }
    }
}

TEST(ContentVersionTest, PartsCompareNumericallyAndMissingPartsAreZero) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts are compared as numbers from the left: 1.9 comes before 1.10 because 9 < 10, though as
    // text it would come after, and 2 beats 1.99.99 on the first part alone. Leading zeros do not
    // count, and parts with letters still have an order.
    const Case cases[] = {
        {"1.0.0", "1.0.0", 0}, {"1.9", "1.10", -1}, {"2", "1.99.99", 1},  {"1.2", "1.2.0", 0},
        {"1.02", "1.2", 0},    {"1.0.1", "1.0", 1}, {"1.0a", "1.0b", -1}, {"", "0", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContentVersion::Compare(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Swapping the sides must turn the sign, and the result has to be exactly -1, 0 or 1.
        EXPECT_EQ(ContentVersion::Compare(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

}  // namespace
