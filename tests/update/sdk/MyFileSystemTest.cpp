// The host's storage over a real package zip and real folders: the three locations, read-only
// Initial, sharing, and the refusal of names that are not plain file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/File.h"
#include "platform/io/IoErrors.h"
#include "tests/update/sdk/SdkFixture.h"
#include "update/karvo/Errors.h"
#include "update/sdk/FileSystemSample.h"
#include "update/sdk/MyFileSystem.h"
#include "update/sdk/Utility.h"

using engine::io::FileAccess;
using engine::io::FileMode;
using KarvoSDK::FileLocator;
using KarvoSDK::FileSystemSample;
using KarvoSDK::Location;
using KarvoSDK::MyFileSystem;
using update_tests::SdkFixture;

namespace {

std::string ReadAll(engine::io::Stream& s) {
    std::vector<uint8_t> b = s.ReadToEnd();
    return std::string(b.begin(), b.end());
}

class MyFileSystemTest : public ::testing::Test {
protected:
    // Must stay above fs_: the folders and the package have to be in place when MyFileSystem is
    // constructed, and they have to outlast it.
    SdkFixture env_;
    MyFileSystem fs_;
};

TEST_F(MyFileSystemTest, MakesTheOverlayAndStagingFoldersUnderPersistentData) {
    // No operation has run yet, so constructing fs_ alone must have made both folders.
    EXPECT_TRUE(std::filesystem::is_directory(env_.data("download")));
    EXPECT_TRUE(std::filesystem::is_directory(env_.data("update")));
    EXPECT_EQ(fs_.GetPath(Location::Download), env_.data("download"));
    EXPECT_EQ(fs_.GetPath(Location::Update), env_.data("update"));
    // This is an address inside the package, not a folder that ordinary file calls could open.
    // Initial therefore has to be read through the package.
    EXPECT_EQ(fs_.GetPath(Location::Initial), "jar:file://" + env_.dir() / "game.apk" + "!/assets/bundles");
}

TEST_F(MyFileSystemTest, InitialIsReadInPlaceFromThePackageAndNeverWritten) {
    EXPECT_TRUE(fs_.Exists(Location::Initial, "top.bin"));
    EXPECT_TRUE(fs_.Exists(Location::Initial, "TOP.BIN"));  // the package index ignores case
    EXPECT_EQ(fs_.GetLength(Location::Initial, "top.bin"), 11);
    // A missing file throws here, whereas a missing file in Download gives a length of 0.
    EXPECT_THROW(fs_.GetLength(Location::Initial, "missing.bin"), engine::io::FileNotFoundException);
    // Only files directly in the folder are listed.
    EXPECT_EQ(fs_.GetFiles(Location::Initial), (std::vector<std::string>{"top.bin", "_list"}));
    // Mode and access are ignored: a write request still gets a read stream.
    auto s = fs_.Open(Location::Initial, "top.bin", FileMode::Create, FileAccess::Write);
    EXPECT_FALSE(s->CanWrite());
    EXPECT_EQ(ReadAll(*s), "shipped top");
    s->Close();
    // Delete leaves the package alone and reports nothing.
    auto before = std::filesystem::file_size(env_.dir() / "game.apk");
    fs_.Delete(Location::Initial, "top.bin");
    EXPECT_TRUE(fs_.Exists(Location::Initial, "top.bin"));
    // The size is compared as well, because a rewritten package could still contain the file.
    EXPECT_EQ(std::filesystem::file_size(env_.dir() / "game.apk"), before);
    EXPECT_TRUE(env_.errors.empty());
}

TEST_F(MyFileSystemTest, OverlayFilesCopyListAndDelete) {
    EXPECT_FALSE(fs_.Exists(Location::Download, "top.bin"));
    EXPECT_EQ(fs_.GetLength(Location::Download, "top.bin"), 0);  // missing: 0
    fs_.Copy(Location::Initial, "top.bin", Location::Download, "top.bin");
    // Read directly from disk and not through fs_, so a mistake in its paths cannot hide itself.
    // The copy also shows a package entry turned into an ordinary file.
    EXPECT_EQ(engine::io::File::ReadAllText(env_.data("download/top.bin")), "shipped top");
    // A copy over a longer file truncates it.
    KarvoSDK::Utility::WriteAllText(fs_, FileLocator(Location::Update, "x.update"), std::string(100, 'l'));
    fs_.Copy(Location::Download, "top.bin", Location::Update, "x.update");
    // Without truncation the length would stay at 100, with 89 old bytes behind the 11 new ones.
    EXPECT_EQ(fs_.GetLength(Location::Update, "x.update"), 11);

    // Only the files directly in the folder, by their bare names.
    std::filesystem::create_directories(env_.data("download/sub"));
    // Written through the temporary folder by relative path. It is the same place that
    // env_.data("download/sub") names.
    env_.dir().Write("data/download/sub/inner.bin", "x");
    env_.dir().Write("data/download/no_extension", "x");
    // The folder "sub" is left out of the list along with the file inside it.
    EXPECT_EQ(fs_.GetFiles(Location::Download), (std::vector<std::string>{"no_extension", "top.bin"}));

    fs_.Delete(Location::Download, "top.bin");
    EXPECT_FALSE(fs_.Exists(Location::Download, "top.bin"));
    fs_.Delete(Location::Download, "top.bin");  // already gone: fine
    // Deleting a file that is already gone must not be logged either, unlike the real failure in
    // DeleteFailuresAreLoggedNotThrown.
    EXPECT_TRUE(env_.errors.empty());
}

TEST_F(MyFileSystemTest, ReadersShareWritersDoNot) {
    KarvoSDK::Utility::WriteAllText(fs_, FileLocator(Location::Download, "f"), "data");
    // Both readers are kept in variables because the file stays shared only as long as they are
    // open. A discarded result would close at once and leave nothing for the writer to collide
    // with.
    auto r1 = fs_.Open(Location::Download, "f", FileMode::Open, FileAccess::Read);
    auto r2 = fs_.Open(Location::Download, "f", FileMode::Open, FileAccess::Read);
    EXPECT_THROW(fs_.Open(Location::Download, "f", FileMode::OpenOrCreate, FileAccess::Write), engine::io::IOException);
    // Both have to be closed before a writer gets in. One remaining reader would be enough to
    // refuse it.
    r1->Close();
    r2->Close();
    auto w = fs_.Open(Location::Download, "f", FileMode::OpenOrCreate, FileAccess::ReadWrite);
    // The exclusion works the other way too: while the writer is open, even a read is refused.
    EXPECT_THROW(fs_.Open(Location::Download, "f", FileMode::Open, FileAccess::Read), engine::io::IOException);
}

TEST_F(MyFileSystemTest, DeleteFailuresAreLoggedNotThrown) {
    // A folder under the requested name makes the deletion fail without relying on file
    // permissions, which would not stop a privileged user.
    std::filesystem::create_directories(env_.data("download/folder"));
    EXPECT_NO_THROW(fs_.Delete(Location::Download, "folder"));
    ASSERT_EQ(env_.errors.size(), 1u);
    EXPECT_NE(env_.errors[0].find("folder"), std::string::npos) << env_.errors[0];
}

TEST_F(MyFileSystemTest, UnknownLocationIsDirectoryNotFound) {
    // Matches none of the three locations, as a damaged or wrongly cast value might. Each
    // operation must refuse it instead of falling back to some folder.
    auto bad = static_cast<Location>(7);
    EXPECT_THROW(fs_.GetPath(bad), engine::io::DirectoryNotFoundException);
    EXPECT_THROW(fs_.Exists(bad, "a"), engine::io::DirectoryNotFoundException);
    EXPECT_THROW(fs_.GetFiles(bad), engine::io::DirectoryNotFoundException);
    EXPECT_THROW(fs_.Open(bad, "a", FileMode::Open, FileAccess::Read), engine::io::DirectoryNotFoundException);
}

// Names that could leave their location are refused by every operation before anything is
// touched. A victim file beside the data folder shows nothing outside was reached.
TEST_F(MyFileSystemTest, RefusesNamesThatAreNotPlainFileNames) {
    // Sits two levels above the download folder, so "../../victim.txt" would reach it if names
    // were simply joined to the path.
    std::string victim = env_.dir().Write("victim.txt", "keep me");
    env_.dir().Write("data/download/ok", "ok");
    // Backslashes are refused on each platform, though on Linux they are ordinary characters in a
    // name. The explicit length of 3 keeps the zero byte, which a C file call would take as the
    // end, opening "a" instead.
    const std::string kNames[] = {"",           ".",    "..",   "../../victim.txt",     "../victim.txt", "sub/x",
                                  "..\\victim", "a\\b", victim, std::string("a\0b", 3), "/etc/passwd"};
    for (const std::string& name : kNames) {
        SCOPED_TRACE("name '" + name + "'");
        for (Location loc : {Location::Download, Location::Update, Location::Initial}) {
            EXPECT_THROW(fs_.Exists(loc, name), engine::io::ArgumentException);
            EXPECT_THROW(fs_.GetLength(loc, name), engine::io::ArgumentException);
            // Create would empty or make the file as soon as it was opened, so the name has to be
            // checked before the open.
            EXPECT_THROW(fs_.Open(loc, name, FileMode::Create, FileAccess::Write), engine::io::ArgumentException);
            EXPECT_THROW(fs_.Open(loc, name, FileMode::Open, FileAccess::Read), engine::io::ArgumentException);
        }
        // "ok" exists, so the bad destination is the only reason for this copy to fail. The next
        // call tries the bad name as the source.
        EXPECT_THROW(fs_.Copy(Location::Download, "ok", Location::Update, name), engine::io::ArgumentException);
        EXPECT_THROW(fs_.Copy(Location::Download, name, Location::Update, "copy"), engine::io::ArgumentException);
        // Cleared for each name, so that the count below belongs to this Delete alone. Delete
        // reports the refusal in the log where the other operations throw.
        env_.errors.clear();
        fs_.Delete(Location::Download, name);
        EXPECT_EQ(env_.errors.size(), 1u) << "the refusal is logged";
    }
    EXPECT_EQ(engine::io::File::ReadAllText(victim), "keep me");
    EXPECT_FALSE(fs_.Exists(Location::Update, "copy"));
    // Update was the destination of the copies and the target of several opens, so an empty
    // listing shows that none of them left a file behind.
    EXPECT_EQ(fs_.GetFiles(Location::Update), std::vector<std::string>{});
}

TEST(FileSystemSampleTest, InitialHasNoFolderAndDeleteFailuresPropagate) {
    SdkFixture env;
    FileSystemSample fs;
    // Only the path is refused. The files in Initial can still be queried, as the next check
    // shows.
    EXPECT_THROW(fs.GetPath(Location::Initial), Karvo::InvalidOperationException);
    EXPECT_TRUE(fs.Exists(Location::Initial, "top.bin"));  // through the package reader
    std::filesystem::create_directories(env.data("download/folder"));
    // The same obstacle that MyFileSystem logs is thrown here, so callers of this class have to
    // handle failures of Delete themselves.
    EXPECT_THROW(fs.Delete(Location::Download, "folder"), engine::io::IoError);
    EXPECT_THROW(fs.Delete(Location::Download, "../x"), engine::io::ArgumentException);
    EXPECT_TRUE(env.errors.empty());
}

TEST(MyFileSystemDesktopTest, InitialIsTheStreamingAssetsFolderOffAndroid) {
    // The platform has to be set before MyFileSystem is constructed, as that decides whether
    // Initial is a package or a folder.
    SdkFixture env(engine::RuntimePlatform::LinuxPlayer);
    MyFileSystem fs;
    // A null package means Initial is a plain folder. The test stops here otherwise, since the
    // steps below write into that folder.
    ASSERT_EQ(fs.package(), nullptr);
    std::string folder = fs.GetPath(Location::Initial);
    std::filesystem::create_directories(folder);
    engine::io::File::WriteAllText(folder + "/a.bin", "desktop");
    EXPECT_TRUE(fs.Exists(Location::Initial, "a.bin"));
    EXPECT_EQ(fs.GetLength(Location::Initial, "a.bin"), 7);
    EXPECT_EQ(fs.GetFiles(Location::Initial), std::vector<std::string>{"a.bin"});
    // If the mode were honoured, Create would empty the file. The read below still finds
    // "desktop".
    auto s = fs.Open(Location::Initial, "a.bin", FileMode::Create, FileAccess::Write);
    EXPECT_FALSE(s->CanWrite());
    EXPECT_EQ(ReadAll(*s), "desktop");
    // Nothing in the file system itself protects this folder, so the file survives only because
    // Delete leaves Initial alone.
    fs.Delete(Location::Initial, "a.bin");
    EXPECT_TRUE(fs.Exists(Location::Initial, "a.bin"));
}

}  // namespace
