/*
 * Checks the typo suggestion, which picks the closest candidate or returns an empty text when none
 * is close enough, and the edit distance, which ignores case.
 */
#include <gtest/gtest.h>

#include "platform/config/NearestName.h"

using corvane::config::EditDistance;
using corvane::config::NearestName;

TEST(NearestName, OffersTheClosestLikelyTypoAndNothingForAFarName) {
    const std::vector<std::string> commands = {"run", "pack", "update", "serve"};
    struct Case {
        std::string typed, nearest;
    } cases[] = {
        {"rnu", "run"},       // swapped neighbours
        {"Run", "run"},       // case only
        {"pakc", "pack"},     //
        {"updte", "update"},  // one missing
        {"serv", "serve"},    //
        {"xyzzy", ""},        // nothing close
        {"r", ""},            // one letter is too little to guess from
        {"packages", ""},     // too far from "pack"
    };
    for (const auto& c : cases) EXPECT_EQ(NearestName(c.typed, commands), c.nearest) << c.typed;
    const std::vector<std::string> keys = {"update.useHotUpdate", "update.contentUrl", "net.timeSources"};
    // One extra letter in a long dotted key is still a near match, though the other keys share its
    // prefix or its style.
    EXPECT_EQ(NearestName("update.useHotUpdates", keys), "update.useHotUpdate");
    EXPECT_EQ(NearestName("net.timesources", keys), "net.timeSources");
    EXPECT_EQ(NearestName("anything", {}), "");
}

TEST(NearestName, EditDistanceCountsInsertsDeletesReplacesAndSwaps) {
    EXPECT_EQ(EditDistance("", ""), 0u);
    EXPECT_EQ(EditDistance("abc", ""), 3u);
    EXPECT_EQ(EditDistance("abc", "abd"), 1u);
    // Swapped neighbours cost one step, where two replacements would cost two.
    EXPECT_EQ(EditDistance("abc", "acb"), 1u);
    // Replace k with s, replace e with i, then insert g: three steps.
    EXPECT_EQ(EditDistance("kitten", "sitting"), 3u);
    EXPECT_EQ(EditDistance("ABC", "abc"), 0u);
}
