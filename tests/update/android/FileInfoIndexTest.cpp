// The index's own lookup table: names found whatever their letter case, ASCII or not, a name
// twice refused, and the names kept intact as the table grows and moves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "update/android/CaseFoldKey.h"
#include "update/android/FileInfoIndex.h"

using KarvoSDK::Android::CaseFoldKey;
using KarvoSDK::Android::FileInfo;
using KarvoSDK::Android::FileInfoIndex;

namespace {

TEST(FileInfoIndexTest, FindsNamesIgnoringCaseAndRefusesOneTwice) {
    struct Case {
        const char* added;
        const char* asked;
        bool found;
    };
    const Case kCases[] = {
        {"ui/a.bin", "UI/A.BIN", true},
        {"a-long-folder/with-a-long-name.bundle", "A-LONG-FOLDER/WITH-A-LONG-NAME.BUNDLE", true},
        {"a-long-folder/with-a-long-name.bundle", "a-long-folder/with-a-long-name.bundlf", false},
        {"exactly8", "EXACTLY8", true},
        {"exactly8", "exactly9", false},
        {"caf\xC3\xA9/men\xC3\xBA.bin", "CAF\xC3\x89/MEN\xC3\x9A.BIN", true},  // é/É, ú/Ú
        {"\xE2\x84\xAA"
         "ey.bin",
         "key.bin", true},  // the Kelvin sign folds to k
        {"key.bin",
         "\xE2\x84\xAA"
         "EY.BIN",
         true},
        {"i.bin", "\xC4\xB0.bin", false},  // dotted capital I keeps its identity
        {"", "", true},
        {"@[", "`{", false},  // the bytes next to the letters are not letters
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.added) + " / " + c.asked);
        ASSERT_EQ(CaseFoldKey(c.added) == CaseFoldKey(c.asked), c.found);
        FileInfoIndex index;
        ASSERT_TRUE(index.Add(c.added, FileInfo{7, 3}));
        EXPECT_EQ(index.Find(c.asked) != nullptr, c.found);
        EXPECT_EQ(index.Add(c.asked, FileInfo{9, 9}), !c.found);
        EXPECT_EQ(*index.Find(c.added), (FileInfo{7, 3}));
        EXPECT_EQ(index.Names().front(), c.added);
    }
}

TEST(FileInfoIndexTest, NamesStayIntactAsTheTableGrowsAndMoves) {
    FileInfoIndex index;
    index.reserve(10, 40);  // far too little: the table and the name blocks grow
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) {
        names.push_back("bundles/d" + std::to_string(i % 37) + "/" + std::string(static_cast<size_t>(i % 90), 'x') +
                        std::to_string(i));
        ASSERT_TRUE(index.Add(names.back(), FileInfo{i, i * 2}));
    }
    FileInfoIndex moved = std::move(index);
    ASSERT_EQ(moved.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(moved.Names()[i], names[i]);
        const FileInfo* info = moved.Find(names[i]);
        ASSERT_NE(info, nullptr) << names[i];
        EXPECT_EQ(info->start, static_cast<int64_t>(i));
    }
    EXPECT_EQ(moved.Find("bundles/d0/missing"), nullptr);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.Find(names[0]), nullptr);
    EXPECT_TRUE(moved.Add(names[0], FileInfo{}));
}

}  // namespace
