// Every FileMode against an existing file, a missing file and a missing folder: whether it
// opens, where it starts, and what the file holds after writing "XY" at the start position.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/io/File.h"
#include "platform/io/FileStream.h"
#include "platform/io/IoErrors.h"
#include "tests/support/TempDir.h"

namespace engine::io {
namespace {

// Runs a table of open attempts through one parameterised test. Each row names the state of the
// temp folder and the expected outcome; the test prepares that state, opens the stream through a
// lambda, checks the stream or the exception, and then inspects the path on disk whatever the
// outcome was. That last check shows that a refused open neither damaged an old file nor left a
// new one behind. Two plain tests at the end cover the path in the error text and the access
// chosen when only a mode is passed.
enum class Before { Exists, Missing, MissingFolder };
enum class Outcome { Opens, FileNotFound, DirectoryNotFound, AlreadyExists, BadArguments };

struct ModeCase {
    FileMode mode;
    FileAccess access;
    Before before;
    Outcome outcome;
    int64_t length = 0;           // when it opens
    int64_t position = 0;         // when it opens
    const char* after = nullptr;  // file content after writing "XY" (when writable) and closing;
                                  // nullptr: the file must not exist
};

// Six bytes, so a row that keeps the content expects length 6. Writing at 0 then gives "XYcdef",
// while Append starts at 6 and gives "abcdefXY".
const char* kOld = "abcdef";

// Becomes part of the gtest test name, which must be unique, so no two rows may share mode, access
// and starting state. The array is indexed by the enum value and must keep the order of Before.
std::string Name(const ModeCase& c) {
    const char* before[] = {"Exists", "Missing", "MissingFolder"};
    return std::string(ToString(c.mode)) + "_" + ToString(c.access) + "_" + before[static_cast<int>(c.before)];
}

using FM = FileMode;
using FA = FileAccess;
// In a row that is refused, the last column is the untouched old content, or nullptr if there was
// no file. OpenOrCreate with Read on a missing file expects "" instead: the file is created
// although the stream cannot write to it.
const ModeCase kCases[] = {
    {FM::Open, FA::ReadWrite, Before::Exists, Outcome::Opens, 6, 0, "XYcdef"},
    {FM::Open, FA::Read, Before::Exists, Outcome::Opens, 6, 0, "abcdef"},
    {FM::Open, FA::ReadWrite, Before::Missing, Outcome::FileNotFound, 0, 0, nullptr},
    {FM::Open, FA::Read, Before::MissingFolder, Outcome::DirectoryNotFound, 0, 0, nullptr},
    {FM::Create, FA::ReadWrite, Before::Exists, Outcome::Opens, 0, 0, "XY"},
    {FM::Create, FA::Write, Before::Missing, Outcome::Opens, 0, 0, "XY"},
    {FM::Create, FA::Write, Before::MissingFolder, Outcome::DirectoryNotFound, 0, 0, nullptr},
    {FM::Create, FA::Read, Before::Exists, Outcome::BadArguments, 0, 0, "abcdef"},
    {FM::OpenOrCreate, FA::ReadWrite, Before::Exists, Outcome::Opens, 6, 0, "XYcdef"},
    {FM::OpenOrCreate, FA::ReadWrite, Before::Missing, Outcome::Opens, 0, 0, "XY"},
    {FM::OpenOrCreate, FA::Read, Before::Missing, Outcome::Opens, 0, 0, ""},
    {FM::CreateNew, FA::ReadWrite, Before::Exists, Outcome::AlreadyExists, 0, 0, "abcdef"},
    {FM::CreateNew, FA::Write, Before::Missing, Outcome::Opens, 0, 0, "XY"},
    {FM::CreateNew, FA::Read, Before::Missing, Outcome::BadArguments, 0, 0, nullptr},
    {FM::Truncate, FA::Write, Before::Exists, Outcome::Opens, 0, 0, "XY"},
    {FM::Truncate, FA::ReadWrite, Before::Missing, Outcome::FileNotFound, 0, 0, nullptr},
    {FM::Truncate, FA::Read, Before::Exists, Outcome::BadArguments, 0, 0, "abcdef"},
    {FM::Append, FA::Write, Before::Exists, Outcome::Opens, 6, 6, "abcdefXY"},
    {FM::Append, FA::Write, Before::Missing, Outcome::Opens, 0, 0, "XY"},
    {FM::Append, FA::ReadWrite, Before::Exists, Outcome::BadArguments, 0, 0, "abcdef"},
    {FM::Append, FA::Read, Before::Missing, Outcome::BadArguments, 0, 0, nullptr},
};

class FileModeTable : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FileModeTable, OpensOrFailsAsTheModeSays) {
    const ModeCase& c = GetParam();
    testing_support::TempDir dir;
    // The parent folders "no/such" are not created here, so the open fails on the folder before
    // the file itself matters.
    std::string path = c.before == Before::MissingFolder ? dir / "no/such/f.bin" : dir / "f.bin";
    if (c.before == Before::Exists) dir.Write("f.bin", kOld);

    // The stream is constructed anew on each call, so a refusal is thrown inside the EXPECT_THROW
    // or try block that makes the call.
    auto open = [&] { return FileStream(path, c.mode, c.access); };
    switch (c.outcome) {
        case Outcome::Opens: {
            FileStream s = open();
            EXPECT_EQ(s.Length(), c.length);
            EXPECT_EQ(s.Position(), c.position);
            EXPECT_EQ(s.CanRead(), c.access != FA::Write);
            EXPECT_EQ(s.CanWrite(), c.access != FA::Read);
            // No seek comes first, so the final content also proves where the stream started.
            if (s.CanWrite()) s.Write(std::vector<uint8_t>{'X', 'Y'});
            // The content check below opens the file separately, so buffered bytes have to be
            // written out by then.
            s.Close();
            break;
        }
        case Outcome::FileNotFound:
            EXPECT_THROW(open(), FileNotFoundException);
            break;
        case Outcome::DirectoryNotFound:
            EXPECT_THROW(open(), DirectoryNotFoundException);
            break;
        case Outcome::AlreadyExists: {
            // Handlers are tried in order, so the not-found handler has to stand before the
            // general IOException one to tell the two kinds apart.
            try {
                open();
                ADD_FAILURE() << "opened an existing file with CreateNew";
            } catch (const FileNotFoundException&) {
                ADD_FAILURE() << "wrong exception kind";
            } catch (const IOException& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
            break;
        }
        case Outcome::BadArguments:
            EXPECT_THROW(open(), ArgumentException);
            break;
    }

    if (c.after == nullptr) {
        EXPECT_FALSE(std::filesystem::exists(path));
    } else {
        // Stops the test here if the file is missing, because the read below would throw instead
        // of reporting a clear failure.
        ASSERT_TRUE(File::Exists(path));
        EXPECT_EQ(File::ReadAllText(path), c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FileModeTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return Name(info.param); });

TEST(FileModeErrors, NameTheFile) {
    testing_support::TempDir dir;
    std::string path = dir / "missing.bin";
    try {
        FileStream s(path, FileMode::Open, FileAccess::Read);
        FAIL() << "opened a missing file";
    } catch (const FileNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(FileModeErrors, ModeAloneInfersAccess) {
    testing_support::TempDir dir;
    dir.Write("a.txt", "abc");
    // Without an access argument, Append yields a write-only stream, the only access the table
    // accepts for it, while Open below yields both directions.
    FileStream append(dir / "a.txt", FileMode::Append);
    EXPECT_FALSE(append.CanRead());
    EXPECT_TRUE(append.CanWrite());
    append.Close();
    FileStream open(dir / "a.txt", FileMode::Open);
    EXPECT_TRUE(open.CanRead());
    EXPECT_TRUE(open.CanWrite());
}

}  // namespace
}  // namespace engine::io
