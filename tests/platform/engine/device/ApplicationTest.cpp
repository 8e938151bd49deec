/*
 * Checks which folders an application uses on each platform, how platform names turn into values
 * and back, and how the device id and a quit request behave in an engine. The path and platform
 * tests need only an Application built from a profile. The device id tests build whole engines on
 * a chosen settings file, because the id has to pass from one engine to the next through that
 * file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SettingsStore.h"
#include "tests/platform/engine/device/DeviceFixture.h"

using namespace engine;
using ::testing::MatchesRegex;
using testing_support::DeviceTest;
using testing_support::TempDir;

namespace {

// Sets only the platform and the package path; the rest of the profile keeps its defaults.
Application AppOn(RuntimePlatform platform, const std::string& package) {
    PlatformProfile profile;
    profile.platform = platform;
    profile.packagePath = package;
    return Application(profile);
}

}  // namespace

TEST(ApplicationPaths, FollowThePlatform) {
    struct Case {
        RuntimePlatform platform;
        const char* package;
        const char* dataPath;
        const char* streamingAssets;
    };
    // Android keeps the package itself as its data path and reaches assets inside it through a jar
    // URL, the iPhone adds Data, the editors add Assets, and the desktop players use the path as
    // it is. The second iPhone row ends in a slash, which must not turn into a double slash in the
    // result.
    const Case cases[] = {
        {RuntimePlatform::Android, "/pkg/game.apk", "/pkg/game.apk", "jar:file:///pkg/game.apk!/assets"},
        {RuntimePlatform::IPhonePlayer, "/apps/Game.app", "/apps/Game.app/Data", "/apps/Game.app/Data/Raw"},
        {RuntimePlatform::IPhonePlayer, "/apps/Game.app/", "/apps/Game.app/Data", "/apps/Game.app/Data/Raw"},
        {RuntimePlatform::WindowsPlayer, "C:/Game/Game_Data", "C:/Game/Game_Data", "C:/Game/Game_Data/StreamingAssets"},
        {RuntimePlatform::LinuxPlayer, "/opt/game/data", "/opt/game/data", "/opt/game/data/StreamingAssets"},
        {RuntimePlatform::WindowsEditor, "C:/proj", "C:/proj/Assets", "C:/proj/Assets/StreamingAssets"},
        {RuntimePlatform::LinuxEditor, "/home/me/proj", "/home/me/proj/Assets", "/home/me/proj/Assets/StreamingAssets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PlatformName(c.platform)) + " " + c.package);
        Application app = AppOn(c.platform, c.package);
        EXPECT_EQ(app.dataPath(), c.dataPath);
        EXPECT_EQ(app.streamingAssetsPath(), c.streamingAssets);
    }
}

TEST(ApplicationPlatform, MobileAndEditorKinds) {
    struct Case {
        RuntimePlatform platform;
        bool mobile, editor;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, true, false},        {RuntimePlatform::IPhonePlayer, true, false},
        {RuntimePlatform::WindowsPlayer, false, false}, {RuntimePlatform::WindowsEditor, false, true},
        {RuntimePlatform::LinuxPlayer, false, false},   {RuntimePlatform::LinuxEditor, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PlatformName(c.platform));
        Application app = AppOn(c.platform, "/p");
        EXPECT_EQ(app.isMobilePlatform(), c.mobile);
        EXPECT_EQ(app.isEditor(), c.editor);
    }
}

TEST(ApplicationPlatform, ParsesCommandLineNamesIgnoringCaseAndRejectsOthers) {
    struct Case {
        const char* text;
        RuntimePlatform expected;
    };
    const Case good[] = {
        {"android", RuntimePlatform::Android},
        {"ANDROID", RuntimePlatform::Android},
        {"iPhone", RuntimePlatform::IPhonePlayer},
        {"windows", RuntimePlatform::WindowsPlayer},
        {"Windows-Editor", RuntimePlatform::WindowsEditor},
        {"linux", RuntimePlatform::LinuxPlayer},
        {"editor", RuntimePlatform::LinuxEditor},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        // Starts from a value other than the expected one, so a parser that returns true without
        // writing its result fails. For "windows" the start is Android, for the other rows it is
        // WindowsPlayer.
        RuntimePlatform out =
            RuntimePlatform::WindowsPlayer == c.expected ? RuntimePlatform::Android : RuntimePlatform::WindowsPlayer;
        ASSERT_TRUE(ParsePlatform(c.text, out));
        EXPECT_EQ(out, c.expected);
    }
    // Only case is forgiven: a shortened name, a trailing space and an underscore in place of the
    // hyphen are all refused.
    for (const char* bad : {"", "andro", "android ", "mac", "windows_editor", "ios"}) {
        SCOPED_TRACE(bad);
        RuntimePlatform out = RuntimePlatform::LinuxPlayer;
        EXPECT_FALSE(ParsePlatform(bad, out));
        EXPECT_EQ(out, RuntimePlatform::LinuxPlayer);  // untouched
    }
}

TEST(ApplicationPlatform, EveryPlatformNameParsesBackToItsPlatform) {
    for (RuntimePlatform p :
         {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsPlayer,
          RuntimePlatform::WindowsEditor, RuntimePlatform::LinuxPlayer, RuntimePlatform::LinuxEditor}) {
        // The start value again differs from p; Android is the one platform that needs another
        // start.
        RuntimePlatform out = p == RuntimePlatform::Android ? RuntimePlatform::LinuxEditor : RuntimePlatform::Android;
        ASSERT_TRUE(ParsePlatform(PlatformName(p), out)) << PlatformName(p);
        EXPECT_EQ(out, p);
    }
}

TEST(ApplicationDeviceId, IsGeneratedOnceAndStableAcrossEnginesOnTheSameSettingsFile) {
    TempDir dir;
    // Each call builds an engine and destroys it on return, so a later call on the same path has
    // to get the id back from the settings file. The check inside covers asking twice within one
    // engine.
    auto idOf = [](const std::string& settingsPath) {
        EngineOptions o;
        o.clock = std::make_shared<ManualClock>();
        o.settingsPath = settingsPath;
        Engine eng(o);
        std::string first = eng.application().deviceUniqueIdentifier();
        EXPECT_EQ(eng.application().deviceUniqueIdentifier(), first);
        return first;
    };
    const std::string id = idOf(dir / "a/settings.db");
    EXPECT_THAT(id, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(idOf(dir / "a/settings.db"), id);
    EXPECT_NE(idOf(dir / "b/settings.db"), id);  // another device
}

TEST_F(DeviceTest, DeletingAllSettingsKeepsTheDeviceId) {
    // Asked for before DeleteAll, so there is an id to compare with once the settings are wiped.
    const std::string id = eng->application().deviceUniqueIdentifier();
    eng->settings().SetInt("level", 3);
    eng->settings().DeleteAll();
    EXPECT_FALSE(eng->settings().HasKey("level"));

    EngineOptions o;
    o.clock = clock;
    o.settingsPath = eng->settings().path();
    // A second engine on the same file, while the first is still alive, shows that the id was kept
    // in the file and not just in the memory of the first engine.
    Engine next(o);
    EXPECT_EQ(next.application().deviceUniqueIdentifier(), id);
}

TEST_F(DeviceTest, QuitAsksTheCurrentEngineToStop) {
    EXPECT_FALSE(eng->quitRequested());
    eng->application().Quit();
    EXPECT_TRUE(eng->quitRequested());
    // The request is made before Run starts, so this covers a quit that comes from outside any
    // frame.
    EXPECT_EQ(eng->Run(10), 0);
}
