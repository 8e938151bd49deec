// Folder helpers against a real temp folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/Directory.h"
#include "platform/io/IoErrors.h"
#include "tests/support/TempDir.h"

namespace engine::io {
namespace {

using Names = std::vector<std::string>;

class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names are chosen to tell patterns apart: "lua" has no dot, ".hidden.lua" starts with
        // one, and two files lie in nested folders.
        for (const char* f : {"a.lua", "b.lua", "c.txt", "lua", ".hidden.lua", "sub/d.lua", "sub/deep/e.lua"}) {
            dir.Write(f, "x");
        }
        std::filesystem::create_directory(dir / "empty");
    }
    // Prefixes the folder and keeps the given order, so comparing with its result also checks how
    // the listing is sorted.
    Names Under(const Names& names) {
        Names out;
        for (const auto& n : names) out.push_back(dir / n);
        return out;
    }
    testing_support::TempDir dir;
};

TEST_F(DirectoryTest, GetFilesMatchesPatternsAndSorts) {
    EXPECT_EQ(Directory::GetFiles(dir.str()), Under({".hidden.lua", "a.lua", "b.lua", "c.txt", "lua"}));
    EXPECT_EQ(Directory::GetFiles(dir.str(), "*.lua"), Under({".hidden.lua", "a.lua", "b.lua"}));
    // One character and then a dot: ".hidden.lua" fails on its second character and "lua" has no
    // dot at all.
    EXPECT_EQ(Directory::GetFiles(dir.str(), "?.*"), Under({"a.lua", "b.lua", "c.txt"}));
    EXPECT_EQ(Directory::GetFiles(dir.str(), "*.LUA"), Names{}) << "matching is case-sensitive";
    // Sorting goes by the whole path: "sub/d.lua" comes before "sub/deep/e.lua" because the dot
    // sorts before the letter e.
    EXPECT_EQ(Directory::GetFiles(dir.str(), "*.lua", SearchOption::AllDirectories),
              Under({".hidden.lua", "a.lua", "b.lua", "sub/d.lua", "sub/deep/e.lua"}));
}

TEST_F(DirectoryTest, GetDirectoriesListsOnlyFolders) {
    EXPECT_EQ(Directory::GetDirectories(dir.str()), Under({"empty", "sub"}));
    EXPECT_EQ(Directory::GetDirectories(dir.str(), "*", SearchOption::AllDirectories),
              Under({"empty", "sub", "sub/deep"}));
    EXPECT_EQ(Directory::GetDirectories(dir / "empty"), Names{});
}

TEST_F(DirectoryTest, ListingAMissingFolderOrAFileFails) {
    // A missing folder has its own exception type, while a path that is a file gives the general
    // one.
    EXPECT_THROW(Directory::GetFiles(dir / "nope"), DirectoryNotFoundException);
    EXPECT_THROW(Directory::GetDirectories(dir / "a.lua"), IOException);
}

TEST_F(DirectoryTest, PatternMatching) {
    struct C {
        const char* name;
        const char* pattern;
        bool match;
    };
    // A pattern has to cover the whole name, so "*.lua" rejects "a.luac". A ? takes exactly one
    // character, a * may take none, and the letters between stars must come in order, which "xbxa"
    // fails.
    const C cases[] = {{"a.lua", "*", true},
                       {"", "*", true},
                       {"a.lua", "*.lua", true},
                       {"a.luac", "*.lua", false},
                       {"a.lua.bak", "*.lua", false},
                       {"ab", "a?", true},
                       {"a", "a?", false},
                       {"xaxbx", "*a*b*", true},
                       {"xbxa", "*a*b*", false},
                       {"bundle_01.bin", "bundle_??.bin", true}};
    for (const auto& c : cases)
        EXPECT_EQ(Directory::MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(DirectoryTest, CreateDirectoryMakesParentsAndAcceptsExisting) {
    std::string deep = dir / "x/y/z";
    Directory::CreateDirectory(deep);
    EXPECT_TRUE(Directory::Exists(deep));
    EXPECT_NO_THROW(Directory::CreateDirectory(deep));
    // A.lua is a file, so it can neither hold a folder nor be accepted as an existing one.
    EXPECT_THROW(Directory::CreateDirectory(dir / "a.lua/inner"), IOException);
    EXPECT_THROW(Directory::CreateDirectory(dir / "a.lua"), IOException);
    EXPECT_FALSE(Directory::Exists(dir / "a.lua"));
}

TEST_F(DirectoryTest, DeleteNeedsRecursiveForContent) {
    EXPECT_THROW(Directory::Delete(dir / "sub"), IOException);
    // The refused delete must leave the tree whole, down to the nested folder.
    EXPECT_TRUE(Directory::Exists(dir / "sub/deep"));
    Directory::Delete(dir / "sub", true);
    EXPECT_FALSE(Directory::Exists(dir / "sub"));
    Directory::Delete(dir / "empty");
    EXPECT_FALSE(Directory::Exists(dir / "empty"));
    // Deleting is not repeatable: the second attempt reports the folder as missing.
    EXPECT_THROW(Directory::Delete(dir / "empty"), DirectoryNotFoundException);
    EXPECT_THROW(Directory::Delete(dir / "a.lua"), IOException);
    EXPECT_TRUE(std::filesystem::exists(dir / "a.lua"));
}

TEST_F(DirectoryTest, DeletingALinkLeavesItsTargetAlone) {
    std::filesystem::create_directory_symlink(dir / "sub", dir / "link");
    // Recursive on purpose: following the link would empty the real folder, so only the link
    // itself may go.
    Directory::Delete(dir / "link", true);
    // Uses symlink_status because exists on the path would follow the link, and a link left
    // dangling would then look deleted.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "link")));
    EXPECT_TRUE(std::filesystem::exists(dir / "sub/d.lua"));
}

TEST_F(DirectoryTest, FlushingNeedsAnExistingFolderAndNamesTheOneMissing) {
    EXPECT_NO_THROW(Directory::Flush(dir.str()));
    EXPECT_NO_THROW(Directory::FlushFileSystem(dir / "sub"));
    // Both functions have the same signature, so one loop over their pointers holds them to the
    // same rules.
    for (auto flush : {&Directory::Flush, &Directory::FlushFileSystem}) {
        try {
            flush(dir / "nope");
            // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW
            // because the message is checked as well.
            ADD_FAILURE() << "a missing folder was flushed";
        } catch (const DirectoryNotFoundException& e) {
            EXPECT_NE(std::string(e.what()).find(dir / "nope"), std::string::npos) << e.what();
        }
        EXPECT_THROW(flush(dir / "a.lua"), DirectoryNotFoundException) << "a file is not a folder";
    }
}

}  // namespace
}  // namespace engine::io
