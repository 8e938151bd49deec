// The update driver in hot-update mode against `corvane serve`'s server on loopback: the real
// update manager, transport and storage, real password zips, a manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/crypto/Md5.h"
#include "tests/tools/ServedUpdateDriverTest.h"
#include "update/karvo/Settings.h"

using namespace testing_support;

namespace {

// Formats one content-list entry as name/size/MD5 ended by CRLF. Size and hash are taken from the
// file as it is on disk, so the archive has to be complete before this is called.
std::string ListLine(const std::string& file, const std::string& name) {
    const auto d = engine::crypto::Md5::HashFile(file);
    std::string hex;
    // Two hex digits and the terminating NUL. "%02x" keeps leading zeros, so byte 0x0a becomes
    // "0a" and the 16 bytes of an MD5 give 32 digits.
    char b[3];
    for (uint8_t x : d) {
        std::snprintf(b, sizeof b, "%02x", x);
        hex += b;
    }
    return name + "/" + std::to_string(std::filesystem::file_size(file)) + "/" + hex + "\r\n";
}

class HotUpdateServeTest : public ServedUpdateDriverTest {
protected:
    // Each archive is written before the list line that hashes it, and the server starts last,
    // when its site folder is filled.
    HotUpdateServeTest() {
        // The installed package: scripts "v1" and a content list naming them.
        WriteArchive(dir / "archive/_wyp.zip", {{"Main.lua", "-- v1"}});
        dir.Write("archive/_list", ListLine(dir / "archive/_wyp.zip", "_wyp.zip"));
        // The package is built anew, so that it carries the list and archive written above.
        std::filesystem::remove(dir / "game.apk");
        engine::zip::ZipWriter apk(dir / "game.apk");
        apk.AddFile("assets/bundles/_wyp.zip", dir / "archive/_wyp.zip", engine::zip::ZipWriter::Method::Store);
        apk.AddFile("assets/bundles/_list", dir / "archive/_list", engine::zip::ZipWriter::Method::Store);
        apk.Close();
        // The server: scripts "v2".
        WriteArchive(dir / "site/_wyp.zip", {{"Main.lua", "-- v2"}, {"Logic/Game.lua", "-- game v2"}});
        dir.Write("site/_list", ListLine(dir / "site/_wyp.zip", "_wyp.zip"));
        Serve();
    }

    // Picks the captured lines that begin with "Event " and cuts those six characters: "Event
    // ApplyCheck" gives "ApplyCheck". The order of the lines is kept, so back() is the latest
    // event.
    std::vector<std::string> Events() const {
        std::vector<std::string> e;
        for (auto& l : lines)
            if (l.rfind("Event ", 0) == 0) e.push_back(l.substr(6));
        return e;
    }
};

}  // namespace

TEST_F(HotUpdateServeTest, DownloadsAppliesAndUnpacksTheNewScriptsBeforeTheExit) {
    StartEngine();
    AttachDriver();
    RunUntilExit();
    ASSERT_EQ(exits, 1);
    // The matcher ignores order and allows further events; only the last event's place is pinned,
    // by the check after it.
    EXPECT_THAT(Events(), ::testing::IsSupersetOf({"DownloadCheck", "DownloadReady", "TransferBegin", "TransferEnd",
                                                   "DownloadFinished", "ApplyCheck", "PatchBegin", "ApplyFinished"}));
    EXPECT_EQ(Events().back(), "ApplyFinished");
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- v2");
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Logic/Game.lua"), "-- game v2");
    EXPECT_FALSE(Exists(dir / "data/download/_wyp.zip"));  // unpacked, then deleted
    EXPECT_EQ(Count("Loading: " + Karvo::Settings::downloading), 1u);
    // A lower bound, because the archive may be fetched in more than one range.
    EXPECT_GE(server->requestCount(), 3u);  // version check, _list, the archive's ranges
}

TEST_F(HotUpdateServeTest, DecliningMobileDataStartsWithThePackagedScripts) {
    // The answer is in place before the engine starts on a carrier network, where the question is
    // asked.
    updateSettings.mobileData = MobileDataAnswer::Deny;
    StartEngine(engine::RuntimePlatform::Android, engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    AttachDriver();
    RunUntilExit();
    ASSERT_EQ(exits, 1);
    EXPECT_THAT(driver->mobileDataQuestion(), ::testing::HasSubstr("MB的内容需要更新"));
    EXPECT_EQ(Count("hot update skipped (mobile data was declined)"), 1u);
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- v1");
}

TEST_F(HotUpdateServeTest, AnUnreachableVersionCheckStartsWithThePackagedScripts) {
    // The test relies on nothing listening on port 1 of loopback, so the connection itself fails.
    updateSettings.versionCheckUrl = "http://127.0.0.1:1";
    StartEngine();
    AttachDriver();
    RunUntilExit();
    ASSERT_EQ(exits, 1);
    EXPECT_EQ(Count("version check http://127.0.0.1:1/VersionsCheck/Android failed"), 1u);
    // The failed check ends the update before a single event is reported.
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- v1");
}
