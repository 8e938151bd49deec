// Whole-file helpers against a real temp folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/File.h"
#include "platform/io/IoErrors.h"
#include "tests/support/TempDir.h"

namespace engine::io {
namespace {

using Bytes = std::vector<uint8_t>;

// Exercises the static File helpers on paths inside a temp folder that each test gets fresh.
// Preparation and checks go mostly through the folder helper or the standard library, so a helper
// is seldom judged only by its own counterpart. Move and Copy share one table of destination
// states, and their loops rebuild source and destination for every row. The failure tests check
// the exception type and, where bytes could be lost, that the files are still intact afterwards.
class FileTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
};

TEST_F(FileTest, ExistsOnlyForFiles) {
    dir.Write("f.txt", "x");
    std::filesystem::create_directory(dir / "sub");
    EXPECT_TRUE(File::Exists(dir / "f.txt"));
    EXPECT_FALSE(File::Exists(dir / "sub"));
    EXPECT_FALSE(File::Exists(dir / "missing"));
    // An empty path is answered with false, not with an exception.
    EXPECT_FALSE(File::Exists(""));
}

TEST_F(FileTest, BytesAndTextRoundTrip) {
    // The zeros and the 10, 13 pair would expose code that stops at a zero byte or converts line
    // ends.
    Bytes data{0, 255, 10, 13, 0};
    File::WriteAllBytes(dir / "b.bin", data);
    EXPECT_EQ(File::ReadAllBytes(dir / "b.bin"), data);
    File::WriteAllBytes(dir / "b.bin", Bytes{1});  // replaces, not overlays
    EXPECT_EQ(File::ReadAllBytes(dir / "b.bin"), Bytes{1});

    File::WriteAllText(dir / "t.txt", "héllo\n");
    EXPECT_EQ(dir.Read("t.txt"), "héllo\n") << "no byte order mark is written";
    File::AppendAllText(dir / "t.txt", "more");
    // Appending to a missing file creates it.
    File::AppendAllText(dir / "new.txt", "fresh");
    EXPECT_EQ(File::ReadAllText(dir / "t.txt"), "héllo\nmore");
    EXPECT_EQ(File::ReadAllText(dir / "new.txt"), "fresh");
    // Length counts bytes, not characters: "é" takes two in UTF-8, so the first text has 7 and
    // "more" adds 4.
    EXPECT_EQ(File::GetLength(dir / "t.txt"), 11);
}

TEST_F(FileTest, ReadAllTextDropsAUtf8ByteOrderMark) {
    // The three mark bytes plus the 8 of "print(1)" make the 11 expected below. The last hex
    // escape ends before "p" because that is not a hex digit.
    dir.Write("bom.lua", "\xEF\xBB\xBFprint(1)");
    EXPECT_EQ(File::ReadAllText(dir / "bom.lua"), "print(1)");
    EXPECT_EQ(File::ReadAllBytes(dir / "bom.lua").size(), 11u) << "bytes are left as they are";
}

TEST_F(FileTest, MissingThingsAreReportedByKind) {
    EXPECT_THROW(File::ReadAllBytes(dir / "nope"), FileNotFoundException);
    EXPECT_THROW(File::ReadAllText(dir / "no/dir/f"), DirectoryNotFoundException);
    EXPECT_THROW(File::WriteAllText(dir / "no/dir/f", "x"), DirectoryNotFoundException);
    EXPECT_THROW(File::GetLength(dir / "nope"), FileNotFoundException);
    std::filesystem::create_directory(dir / "sub");
    // A folder counts as a missing file when its length is asked for, but as an access error when
    // it is read.
    EXPECT_THROW(File::GetLength(dir / "sub"), FileNotFoundException);
    EXPECT_THROW(File::ReadAllBytes(dir / "sub"), UnauthorizedAccessException);
}

TEST_F(FileTest, DeleteIgnoresMissingFilesButNotFolders) {
    dir.Write("f", "x");
    File::Delete(dir / "f");
    EXPECT_FALSE(File::Exists(dir / "f"));
    EXPECT_NO_THROW(File::Delete(dir / "f"));
    // Even a missing parent folder is ignored, unlike in the read and write helpers, which throw
    // DirectoryNotFoundException.
    EXPECT_NO_THROW(File::Delete(dir / "no/such/f"));
    std::filesystem::create_directory(dir / "sub");
    EXPECT_THROW(File::Delete(dir / "sub"), UnauthorizedAccessException);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
}

struct TransferCase {
    const char* name;
    bool destinationExists;
    bool overwrite;
    bool succeeds;
};

// Only an existing destination without overwrite is refused; asking for overwrite when there is
// nothing to replace is no error.
const TransferCase kTransfers[] = {
    {"new destination", false, false, true},
    {"existing, no overwrite", true, false, false},
    {"existing, overwrite", true, true, true},
    {"new destination, overwrite", false, true, true},
};

TEST_F(FileTest, MoveHonoursOverwrite) {
    for (const auto& c : kTransfers) {
        SCOPED_TRACE(c.name);
        // Written again for each row because a successful Move took the source away.
        dir.Write("src", "source");
        if (c.destinationExists)
            dir.Write("dst", "old");
        else
            File::Delete(dir / "dst");
        if (c.succeeds) {
            File::Move(dir / "src", dir / "dst", c.overwrite);
            EXPECT_FALSE(File::Exists(dir / "src"));
            EXPECT_EQ(dir.Read("dst"), "source");
        } else {
            // A refused move must leave both files as they were, not only the destination.
            EXPECT_THROW(File::Move(dir / "src", dir / "dst", c.overwrite), IOException);
            EXPECT_EQ(dir.Read("src"), "source");
            EXPECT_EQ(dir.Read("dst"), "old");
        }
    }
    EXPECT_THROW(File::Move(dir / "gone", dir / "x"), FileNotFoundException);
    // The last row moved the source away, so it is put back; otherwise the missing source could be
    // reported instead of the missing folder.
    dir.Write("src", "s");
    EXPECT_THROW(File::Move(dir / "src", dir / "no/dir/x"), DirectoryNotFoundException);
}

TEST_F(FileTest, CopyHonoursOverwriteAndKeepsPermissions) {
    for (const auto& c : kTransfers) {
        SCOPED_TRACE(c.name);
        dir.Write("src", "source");
        if (c.destinationExists)
            dir.Write("dst", "older and longer");
        else
            File::Delete(dir / "dst");
        if (c.succeeds) {
            File::Copy(dir / "src", dir / "dst", c.overwrite);
            EXPECT_EQ(dir.Read("src"), "source");
            // The old destination had 16 bytes and the source has 6, so a copy that overwrote
            // without shortening the file would leave a tail of 10 old bytes.
            EXPECT_EQ(dir.Read("dst"), "source");
        } else {
            EXPECT_THROW(File::Copy(dir / "src", dir / "dst", c.overwrite), IOException);
            EXPECT_EQ(dir.Read("dst"), "older and longer");
        }
    }
    ASSERT_EQ(::chmod((dir / "src").c_str(), 0750), 0);
    File::Copy(dir / "src", dir / "exe", false);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "exe").c_str(), &st), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0750u);
}

TEST_F(FileTest, CopyOntoItselfIsRefusedAndKeepsTheBytes) {
    dir.Write("src", "keep me");
    // Overwrite is true, so the existing destination is not what causes the refusal. The second
    // spelling, "./src", names the same file, so comparing the path strings as given would not
    // catch it.
    EXPECT_THROW(File::Copy(dir / "src", dir / "src", true), IOException);
    EXPECT_THROW(File::Copy(dir / "src", dir / "./src", true), IOException);
    EXPECT_EQ(dir.Read("src"), "keep me");
    EXPECT_THROW(File::Copy(dir / "missing", dir / "x"), FileNotFoundException);
}

}  // namespace
}  // namespace engine::io
