/*
 * Checks the static helpers of Util against an engine that is built per test but never stepped.
 * Start chooses the platform and package path the helpers will see, and each test then calls Util
 * directly and compares return values, files on disk or the messages gathered in logged. Util
 * keeps state between calls, so its caches are reset around every engine; without that, one
 * platform's answers could reach the next case.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/bridge/Util.h"
#include "log/BaseLogSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Permissions.h"
#include "tests/support/TempDir.h"

using Pevrin::Util;

namespace {

struct Logged {
    // The log type is kept beside the text, so a test can tell an exception from an ordinary
    // message.
    std::vector<std::pair<std::string, engine::LogType>> lines;
    size_t Count(const std::string& part) const {
        size_t n = 0;
        for (auto& l : lines) n += l.first.find(part) != std::string::npos;
        return n;
    }
};

class UtilTest : public ::testing::Test {
protected:
    // May be called repeatedly within a test, as the platform table does. The old engine is gone
    // before the caches are cleared and the new one is built; logged is not emptied, so counts run
    // on across calls.
    void Start(engine::RuntimePlatform platform, const std::string& package = "/pkg/game.apk") {
        eng.reset();
        Util::ResetCaches();
        engine::EngineOptions o;
        o.clock = std::make_shared<engine::ManualClock>();
        o.profile.platform = platform;
        o.profile.packagePath = package;
        o.profile.persistentDataPath = dir.str() + "/data";
        eng = std::make_unique<engine::Engine>(o);
        eng->log().messageReceived.AddListener([this](const std::string& t, const std::string&, engine::LogType k) {
            logged.lines.push_back({t, k});
        });
    }
    // The engine is dropped here because logged is declared after it and would be destroyed first,
    // while the listener still refers to it.
    ~UtilTest() override {
        eng.reset();
        Util::ResetCaches();
        com::Log::plugin::log::BaseLogSystem::Reset();
    }
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    Logged logged;
};

}  // namespace

TEST_F(UtilTest, PathsPerPlatform) {
    using P = engine::RuntimePlatform;
    const std::string data = dir.str() + "/data";
    struct Case {
        P platform;
        std::string package;
        std::string dataPath, contentPath, contentUrl, relative;
    } cases[] = {
        {P::Android, "/pkg/game.apk", data + "/", "jar:file:///pkg/game.apk!/assets/",
         "jar:file:///pkg/game.apk!/assets/", "file:///" + data + "/"},
        {P::IPhonePlayer, "/pkg/Game.app", data + "/", "/pkg/Game.app/Data/Raw/", "file:///pkg/Game.app/Data/Raw/",
         "file:///" + data + "/"},
        {P::WindowsPlayer, "/pkg/Game_Data", data + "/", "/pkg/Game_Data/StreamingAssets/",
         "file:///pkg/Game_Data/StreamingAssets/", "file:///pkg/Game_Data/StreamingAssets/"},
        {P::LinuxPlayer, "/pkg/Game_Data", "/pkg/Game_Data/", "/pkg/Game_Data/StreamingAssets/",
         "file:///pkg/Game_Data/StreamingAssets/", "file:///pkg/Game_Data/StreamingAssets/"},
        {P::WindowsEditor, "/proj", data + "/", "/proj/Assets/StreamingAssets/", "/proj/Assets/StreamingAssets/",
         "file://" + std::filesystem::current_path().string() + "/Assets/StreamingAssets/"},
    };
    for (auto& c : cases) {
        Start(c.platform, c.package);
        // Adds the platform's name to any failure below, since all rows share the same lines.
        SCOPED_TRACE(engine::PlatformName(c.platform));
        EXPECT_EQ(Util::DataPath(), c.dataPath);
        EXPECT_EQ(Util::persistentDataPath(), data + "/");
        EXPECT_EQ(Util::AppContentPath(), c.contentPath);
        EXPECT_EQ(Util::AppContentUrl(), c.contentUrl);
        EXPECT_EQ(Util::GetRelativePath(), c.relative);
    }
}

TEST_F(UtilTest, ContentPathLogsItsPlatformOnceTheUrlEveryTime) {
    Start(engine::RuntimePlatform::Android);
    Util::AppContentPath();
    Util::AppContentPath();
    EXPECT_EQ(logged.Count("platform:Android"), 1u);
    Util::AppContentUrl();
    Util::AppContentUrl();
    // One line from the two AppContentPath calls plus one from each AppContentUrl call: 1 + 2 = 3.
    EXPECT_EQ(logged.Count("platform:Android"), 3u);
}

TEST_F(UtilTest, BuildConfigValuesKeepTheirKind) {
    Start(engine::RuntimePlatform::Android);
    auto map = Util::ConvertToBuildConfigMap(R"({"appVer":"1.2.0","resVer":7,"ratio":2.5,"on":true})");
    EXPECT_EQ(Util::GetValueInBuildConfig<std::string>(map, "appVer"), "1.2.0");
    EXPECT_EQ(Util::GetValueInBuildConfig<int>(map, "resVer"), 7);
    EXPECT_DOUBLE_EQ(Util::GetValueInBuildConfig<double>(map, "ratio"), 2.5);
    EXPECT_TRUE(Util::GetValueInBuildConfig<bool>(map, "on"));
    // An absent key and a null map both give the type's default without logging; the empty log
    // checked below confirms it.
    EXPECT_EQ(Util::GetValueInBuildConfig<std::string>(map, "missing"), "");
    EXPECT_EQ(Util::GetValueInBuildConfig<int>(nullptr, "resVer"), 0);
    EXPECT_TRUE(logged.lines.empty());

    // An integer asked of a text: the default, and the mismatch is logged as an exception.
    EXPECT_EQ(Util::GetValueInBuildConfig<int>(map, "appVer"), 0);
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_EQ(logged.lines[0].second, engine::LogType::Exception);
    EXPECT_NE(logged.lines[0].first.find("appVer"), std::string::npos);

    // Starts at 5 to show that a failed try overwrites the output with 0 instead of leaving it.
    // The 2.5 under "ratio" is refused as an integer, not cut to 2.
    int v = 5;
    EXPECT_FALSE(Util::TryGetValueInBuildConfig<int>(map, "ratio", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(Util::TryGetValueInBuildConfig<int>(map, "resVer", v));
    EXPECT_EQ(v, 7);
    // Valid JSON that is not an object gives a runtime_error; for malformed text only the fact
    // that something is thrown is fixed.
    EXPECT_THROW(Util::ConvertToBuildConfigMap("[1]"), std::runtime_error);
    EXPECT_ANY_THROW(Util::ConvertToBuildConfigMap("{nope"));
}

TEST_F(UtilTest, FileHelpersAndTheirFailures) {
    Start(engine::RuntimePlatform::Android);
    const std::string folder = dir.str();
    // The length is given because a string built from the bare literal would end at the zero byte.
    // The bytes are 2 + 1 + 5 = 8, and both readers must return all of them.
    Util::createFile(folder, "a.txt", std::string("hi\0there", 8));
    EXPECT_EQ(Util::loadFile(folder, "a.txt", true), std::string("hi\0there", 8));
    EXPECT_EQ(Util::GetFileText(folder + "/a.txt").size(), 8u);
    Util::createFile(folder, "a.txt", "new");  // replaces
    EXPECT_EQ(Util::loadFile(folder, "a.txt", false), "new");
    Util::deleteFile(folder, "a.txt");
    EXPECT_EQ(Util::loadFile(folder, "a.txt", true), "");  // missing: empty, no error
    Util::deleteFile(folder, "a.txt");                     // missing: swallowed
    // Unlike loadFile, which returns an empty string for a missing file, GetFileText throws.
    EXPECT_THROW(Util::GetFileText(folder + "/a.txt"), std::runtime_error);
}

TEST_F(UtilTest, CallAndroidExeAsksOnlyForWhatIsNotGranted) {
    Start(engine::RuntimePlatform::Android);
    auto perms = std::make_shared<engine::DesktopPermissions>();
    perms->Grant("android.permission.INTERNET");
    eng->SetPermissions(perms);
    Util::CallAndroidExe();
    // The permission granted above is left out of both the requests and the log; the seven others
    // are each requested.
    EXPECT_EQ(perms->requestCount(), 7);
    EXPECT_EQ(logged.Count("申请android.permission.INTERNET"), 0u);
    EXPECT_EQ(logged.Count("申请android.permission.GET_TASKS权限.."), 1u);
}

TEST_F(UtilTest, RandomRanges) {
    Start(engine::RuntimePlatform::Android);
    for (int i = 0; i < 200; ++i) {
        // The integer overload excludes its upper bound, so only 3, 4 and 5 may appear, while the
        // float overload may return either end. If 6 were possible, 200 draws would almost
        // certainly show it.
        int r = Util::Random(3, 6);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 6);
        float f = Util::Random(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
}
