// Equality and hash codes of the SDK's value types.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "update/karvo/FileItem.h"
#include "update/karvo/Pair.h"
#include "update/karvo/Triple.h"
#include "update/karvo/Util.h"

using Karvo::FileItem;
using Karvo::HashCodeOf;
using Karvo::Pair;
using Karvo::Triple;

namespace {

TEST(FileItemTest, EqualOnlyWhenAllThreeFieldsMatchExactly) {
    const FileItem base("a.bin", 10, "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(base, FileItem("a.bin", 10, "0cc175b9c0f1b6a831c399e269772661"));
    EXPECT_NE(base, FileItem("A.bin", 10, "0cc175b9c0f1b6a831c399e269772661"));  // name case
    EXPECT_NE(base, FileItem("a.bin", 11, "0cc175b9c0f1b6a831c399e269772661"));  // size
    EXPECT_NE(base, FileItem("a.bin", 10, "0CC175B9C0F1B6A831C399E269772661"));  // hash case
}

TEST(FileItemTest, HashCodeIsTheCantorPairingOfNameAndHashCodes) {
    const FileItem f("name", 5, "hash");
    uint32_t a = static_cast<uint32_t>(HashCodeOf(std::string("name")));
    uint32_t b = static_cast<uint32_t>(HashCodeOf(std::string("hash")));
    uint32_t s = a + b;
    EXPECT_EQ(f.HashCode(), static_cast<int32_t>(b + s * (s + 1) / 2));
    // The size does not take part; equal entries hash alike.
    EXPECT_EQ(f.HashCode(), FileItem("name", 6, "hash").HashCode());
    std::unordered_set<FileItem> set{f, FileItem("name", 5, "hash"), FileItem("name", 5, "HASH")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(FileItemTest, PairAndTripleCombineFieldHashCodes) {
    // With integer fields the field hash codes are the values themselves.
    EXPECT_EQ((Pair<int, int>{3, 4}.HashCode()), 4 + (3 + 4) * (3 + 4 + 1) / 2);
    EXPECT_EQ((Triple<int, int, int>{1, 2, 3}.HashCode()), 6 * 7 / 3 + 3);
    // Signed arithmetic: the division truncates toward zero.
    EXPECT_EQ((Triple<int, int, int>{-1, -1, -1}.HashCode()), (-3 * -2) / 3 + -1);
    EXPECT_EQ((Triple<int, int, int>{-2, 0, 0}.HashCode()), (-2 * -1) / 3 + 0);
    EXPECT_EQ((Triple<int, int, int>{0, 0, -4}.HashCode()), (-4 * -3) / 3 + -4);
    EXPECT_EQ((Karvo::Util::MakePair(std::string("x"), 1)), (Pair<std::string, int>{"x", 1}));
    EXPECT_NE((Karvo::Util::MakeTriple(1, 2, 3)), (Triple<int, int, int>{1, 2, 4}));
}

TEST(FileItemTest, StringHashCodesAreStableAcrossRuns) {
    // FNV-1a: fixed values, so hash codes never depend on the process.
    EXPECT_EQ(static_cast<uint32_t>(HashCodeOf(std::string(""))), 2166136261u);
    EXPECT_EQ(static_cast<uint32_t>(HashCodeOf(std::string("a"))), 0xe40c292cu);
}

}  // namespace
