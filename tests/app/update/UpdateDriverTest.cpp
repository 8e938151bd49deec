/*
 * Runs the update driver through whole app starts and checks what it leaves behind: the scripts
 * folder, the stored version, the log and a single exit event per start. The loader reports
 * version "2" unless a test resets it, and the version a test stores beforehand decides whether
 * the start is a first one, a change or a repeat. Hooks on log lines look at the state in the
 * middle of a frame, which could not be seen after it. The last test covers the two loading
 * spinners, which need no driver.
 */
#include "app/update/RoationTrans.h"
#include "app/update/RoationTrans3.h"
#include "platform/engine/ui/Text.h"
#include "tests/app/update/UpdateDriverFixture.h"
#include "update/karvo/Settings.h"

using namespace testing_support;

TEST_F(UpdateDriverTest, FirstStartUnpacksStoresTheVersionAndExitsOneFrameLater) {
    StartEngine();
    // -1 means the line never came, which keeps that apart from 0, the line coming before any
    // exit.
    int exitsWhenUnpacked = -1;
    onLine = [&](const std::string& line) {
        if (line.find(Karvo::Settings::unCompress) != std::string::npos) exitsWhenUnpacked = exits;
    };
    AttachDriver();
    Frames(1);  // first enabled: the decision and the unpacking; then the per-frame step exits
    EXPECT_EQ(exitsWhenUnpacked, 0);
    EXPECT_EQ(Pevrin::Util::appVersionState, "Initialzie");
    EXPECT_EQ(eng->settings().GetString(UpdateManagrHelper::APP_VERSION_KEY), "2");
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- main");
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Logic/Game.lua"), "-- game");
    EXPECT_THAT(configPaths, ::testing::ElementsAre(UpdateManagrHelper::_versionTextUrl));
    EXPECT_EQ(driver->_managerFlag, UpdateManagerFlag::ResourcesInit);
    EXPECT_EQ(exits, 1);
    // The driver stays alive and keeps being stepped after its exit, so a repeated event would
    // show up here.
    Frames(5);
    EXPECT_EQ(exits, 1);  // once per start
    EXPECT_EQ(Count("返回了TRUE"), 1u);
}

// The package stores the archive uncompressed, so it is unpacked where it lies; one the package
// holds compressed is copied out of it first.
TEST_F(UpdateDriverTest, AStoredArchiveIsUnpackedInPlaceACompressedOneFromACopy) {
    struct Case {
        const char* name;
        engine::zip::ZipWriter::Method method;
        bool copied;
    };
    const Case cases[] = {{"stored", engine::zip::ZipWriter::Method::Store, false},
                          {"compressed", engine::zip::ZipWriter::Method::Deflate, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scripts of the round before are removed, so the files checked below must come from
        // this round's package.
        std::filesystem::remove_all(dir / "data");
        WritePackage({{"Main.lua", "-- main"}, {"Logic/Game.lua", "-- game"}}, c.method);
        StartEngine();
        exits = 0;
        AttachDriver();
        Frames(1);
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- main");
        EXPECT_EQ(dir.Read("data/LuaScripts/lua/Logic/Game.lua"), "-- game");
        EXPECT_EQ(eng->settings().GetString(UpdateManagrHelper::APP_VERSION_KEY), "2");
        // The copy is still there after the exit, which is how the test tells the two ways apart.
        EXPECT_EQ(Exists(dir / "data/Zip/_wyp.zip"), c.copied);
        const std::string from = c.copied ? std::string(dir / "data/Zip/_wyp.zip")
                                          : "jar:file://" + (dir / "game.apk") + "!/assets/bundles/_wyp.zip";
        EXPECT_EQ(Count("unCompress " + from + " into "), 1u) << "the log names the archive unpacked";
    }
}

// The loader's "2" is compared with the stored version. An equal version still unpacks when the
// scripts folder is gone, and the state stays "Common"; a stored "1" gives "UpdateNow".
TEST_F(UpdateDriverTest, VersionDecisionAgainstTheStoredVersion) {
    struct Case {
        const char* name;
        std::string stored;
        bool deleteTarget;
        const char* state;
        bool unpacked;
    };
    const Case cases[] = {
        {"same version, folder present", "2", false, "Common", false},
        {"same version, folder deleted", "2", true, "Common", true},
        {"new version", "1", false, "UpdateNow", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "data");
        // A marker that is in no archive. It also makes the scripts folder exist, which the first
        // case needs.
        dir.Write("data/LuaScripts/lua/stale.lua", "-- old");
        StartEngine();
        // Stored after the engine starts, since the settings belong to it, and before the driver
        // is attached, since the decision falls in the first frame.
        eng->settings().SetString(UpdateManagrHelper::APP_VERSION_KEY, c.stored);
        if (c.deleteTarget) std::filesystem::remove_all(Target());
        exits = 0;
        int exitsAtDecision = -1;
        onLine = [&](const std::string& line) {
            // Keeps the exit count at the first matching line; later ones, such as the end of the
            // unpacking, do not overwrite it.
            if (line.find("unCompress") != std::string::npos && exitsAtDecision < 0) exitsAtDecision = exits;
        };
        AttachDriver();
        Frames(1);
        EXPECT_EQ(Pevrin::Util::appVersionState, c.state);
        EXPECT_EQ(eng->settings().GetString(UpdateManagrHelper::APP_VERSION_KEY), "2");
        EXPECT_EQ(Exists(Target("Main.lua")), c.unpacked);
        // Unpacking rebuilds the folder; without it the old content is left alone and the
        // exit comes in the same call chain.
        EXPECT_EQ(Exists(Target("stale.lua")), !c.unpacked && !c.deleteTarget);
        // Without unpacking the exit comes in the decision's own call chain ("unCompress dir
        // exists" is logged just before it); after unpacking, at the next per-frame step.
        EXPECT_EQ(exitsAtDecision, 0);
        EXPECT_EQ(exits, 1);
        // The flag shows which way was taken: UnCompress stays when nothing was unpacked,
        // ResourcesInit is reached after an unpacking.
        EXPECT_EQ(driver->_managerFlag, c.unpacked ? UpdateManagerFlag::ResourcesInit : UpdateManagerFlag::UnCompress);
    }
}

// Unpacking stops at the empty entry but counts as a success: a.lua and b.lua arrive, d.lua behind
// it does not, and the driver exits as usual. Though empty.lua is not encrypted, it does not make
// the archive fail, unlike the plain entry with content in a later test.
TEST_F(UpdateDriverTest, AnEmptyThirdEntryEndsTheUnpacking) {
    WritePackage({{"a.lua", "-- a"}, {"b.lua", "-- b"}, {"empty.lua", "", false}, {"d.lua", "-- d"}});
    StartEngine();
    AttachDriver();
    Frames(2);
    EXPECT_TRUE(Exists(Target("a.lua")));
    EXPECT_TRUE(Exists(Target("b.lua")));
    EXPECT_FALSE(Exists(Target("empty.lua")));
    EXPECT_FALSE(Exists(Target("d.lua")));
    EXPECT_EQ(exits, 1);
}

TEST_F(UpdateDriverTest, EntriesThatLeaveTheTargetAreSkipped) {
    // Logic/../../up.lua enters Logic, climbs back to the scripts folder and then one further, so
    // it would land in LuaScripts. ..x merely begins with two dots and is an ordinary folder name,
    // so path parts must be compared whole. The good entry comes last, which shows that a skipped
    // one does not end the unpacking.
    WritePackage({{"../outside.lua", "-- evil"},
                  {"/abs.lua", "-- evil"},
                  {"Logic/../../up.lua", "-- evil"},
                  {"ok/..x/fine.lua", "-- fine"}});
    StartEngine();
    AttachDriver();
    Frames(2);
    EXPECT_FALSE(Exists(dir / "data/LuaScripts/outside.lua"));
    EXPECT_FALSE(Exists(dir / "data/LuaScripts/up.lua"));
    EXPECT_FALSE(Exists(Target("abs.lua")));
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/ok/..x/fine.lua"), "-- fine");
}

// An archive that cannot be unpacked whole changes nothing: the scripts folder keeps what it
// had, the version is not stored, no "unpacked" text is shown, a staged archive stays, and the
// next start (here with the archive fixed) tries again.
TEST_F(UpdateDriverTest, AnArchiveThatCannotBeUnpackedWholeChangesNothingAndIsRetried) {
    struct Case {
        const char* name;
        std::string password;
        std::vector<ArchiveEntry> entries;
        bool staged;        // the archive lies in the download folder
        bool oldScripts;    // a version change over an unpacked folder, or a first start
        const char* error;  // in the error line, besides the archive's path
    };
    const std::vector<ArchiveEntry> good = {{"Main.lua", "-- main"}, {"Logic/Game.lua", "-- game"}};
    // The first entry is fine and the second is not, so the failure comes after a script could
    // already have been written. This is what tests that no half-unpacked folder goes live.
    const std::vector<ArchiveEntry> plainSecond = {{"Main.lua", "-- main"}, {"Logic/Game.lua", "-- game", false}};
    const Case cases[] = {
        {"wrong password, first start", "not-the-password", good, false, false, "wrong password for entry 'Main.lua'"},
        {"wrong password, version change", "not-the-password", good, false, true,
         "wrong password for entry 'Main.lua'"},
        {"wrong password, staged archive", "not-the-password", good, true, true, "wrong password for entry 'Main.lua'"},
        {"unencrypted entry, version change", kArchivePassword, plainSecond, false, true,
         "entry 'Logic/Game.lua' of the script archive"},
        {"unencrypted entry, staged archive", kArchivePassword, plainSecond, true, true,
         "entry 'Logic/Game.lua' of the script archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "data");
        const std::string staged = dir / "data/download/_wyp.zip";
        // A staged case leaves the package as the previous round's retry wrote it, which is a good
        // archive. In the last case the password is right too, so falling back to the package
        // would replace the old script and be noticed below.
        if (c.staged)
            WriteArchive(staged, c.entries);
        else
            WritePackage(c.entries);
        if (c.oldScripts) dir.Write("data/LuaScripts/lua/Main.lua", "-- old");
        // Changes what the driver is given; the archives are still encrypted with
        // kArchivePassword.
        AppClientDefineConst::SetLuaPackAppFixPassWorld(c.password);
        StartEngine();
        // "1" against the loader's "2" forces the unpacking over the old folder. Without a stored
        // version the start counts as a first one.
        if (c.oldScripts) eng->settings().SetString(UpdateManagrHelper::APP_VERSION_KEY, "1");
        lines.clear();
        exits = 0;
        AttachDriver();
        Frames(2);
        // A failed unpacking does not hold up the app: the exit still comes, once.
        EXPECT_EQ(exits, 1);
        const std::string archive =
            c.staged ? staged : "jar:file://" + (dir / "game.apk") + "!/assets/bundles/_wyp.zip";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) {
                                    // Both texts have to be in the same line, so an error that
                                    // leaves out the archive's path does not count.
                                    return l.find(c.error) != std::string::npos && l.find(archive) != std::string::npos;
                                }),
                  1)
            << "one error line naming the entry and the archive";
        EXPECT_EQ(Count(Karvo::Settings::unCompressExit), 0u);
        // Storing "2" here would make the next start take the scripts for current and skip the
        // retry.
        EXPECT_EQ(eng->settings().GetString(UpdateManagrHelper::APP_VERSION_KEY), c.oldScripts ? "1" : "");
        if (c.oldScripts)
            EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- old");
        else
            EXPECT_FALSE(Exists(Target()));
        EXPECT_FALSE(Exists(Target("Logic/Game.lua")));
        EXPECT_EQ(Exists(staged), c.staged);
        // The folder beside the live one, used while unpacking, must not remain after a failure.
        EXPECT_FALSE(Exists(dir / "data/LuaScripts/lua.unpacking"));

        // The next start, with the archive as it should be, unpacks it.
        AppClientDefineConst::SetLuaPackAppFixPassWorld(kArchivePassword);
        if (c.staged)
            WriteArchive(staged, good);
        else
            WritePackage(good);
        StartEngine();
        exits = 0;
        AttachDriver();
        Frames(2);
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- main");
        EXPECT_EQ(dir.Read("data/LuaScripts/lua/Logic/Game.lua"), "-- game");
        EXPECT_EQ(eng->settings().GetString(UpdateManagrHelper::APP_VERSION_KEY), "2");
        // A staged archive is removed once it has been unpacked; in the other cases there was
        // none.
        EXPECT_FALSE(Exists(staged));
    }
    WritePackage({{"Main.lua", "-- main"}, {"Logic/Game.lua", "-- game"}});
}

TEST_F(UpdateDriverTest, AStagedArchiveIsUnpackedAndDeletedOneFrameLater) {
    WriteArchive(dir / "data/download/_wyp.zip", {{"Main.lua", "-- staged"}});
    StartEngine();
    // An older version is stored, so the check for "2" further down shows that this start wrote
    // it.
    eng->settings().SetString(UpdateManagrHelper::APP_VERSION_KEY, "1");  // the update brought "2"
    bool stagedKeptWhileUnpacked = false;
    onLine = [&](const std::string& line) {
        // Looks in the middle of the frame: the archive must still be there and no exit sent while
        // the unpacking is reported.
        if (line.find(Karvo::Settings::unCompress) != std::string::npos)
            stagedKeptWhileUnpacked = Exists(dir / "data/download/_wyp.zip") && exits == 0;
    };
    AttachDriver();
    Frames(1);
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- staged");
    EXPECT_TRUE(stagedKeptWhileUnpacked);  // deleted by the per-frame step that follows
    EXPECT_EQ(Count("Download zip exists,unCompress it ."), 1u);
    EXPECT_FALSE(Exists(dir / "data/download/_wyp.zip"));
    EXPECT_EQ(exits, 1);
    // The updated content's version is remembered, so the next start keeps the new scripts
    // instead of unpacking the package's older archive over them.
    EXPECT_EQ(eng->settings().GetString(UpdateManagrHelper::APP_VERSION_KEY), "2");
    // Now "2" meets "2" and the folder exists, so nothing is unpacked. The package's Main.lua
    // reads "-- main", so unpacking it by mistake would show in the file.
    StartEngine();
    exits = 0;
    AttachDriver();
    Frames(1);
    EXPECT_EQ(Pevrin::Util::appVersionState, "Common");
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- staged");
    EXPECT_EQ(exits, 1);
}

TEST_F(UpdateDriverTest, ABuildConfigurationThatCannotBeLoadedUnpacksAsOnAFirstStart) {
    // Without a value the loader calls its failure callback with "no such asset", the text
    // expected in the log below.
    resVer.reset();
    StartEngine();
    // A stored version that would normally mean no unpacking, with the folder present as well. The
    // failed load outweighs both: the folder is rebuilt and stale.lua disappears.
    eng->settings().SetString(UpdateManagrHelper::APP_VERSION_KEY, "2");
    dir.Write("data/LuaScripts/lua/stale.lua", "-- old");
    AttachDriver();
    Frames(2);
    EXPECT_EQ(Count("cannot be loaded (no such asset)"), 1u);
    EXPECT_EQ(Pevrin::Util::appVersionState, "Initialzie");
    EXPECT_TRUE(Exists(Target("Main.lua")));
    EXPECT_FALSE(Exists(Target("stale.lua")));
    EXPECT_EQ(eng->settings().GetString(UpdateManagrHelper::APP_VERSION_KEY), "2");  // kept
    EXPECT_EQ(exits, 1);
}

TEST_F(UpdateDriverTest, OffAPhoneTheDriverExitsAtOnceAndTouchesNothing) {
    StartEngine(engine::RuntimePlatform::LinuxPlayer);
    AttachDriver();
    Frames(1);
    EXPECT_EQ(exits, 1);
    // The platform is checked before the configuration is asked for, so the loader is never
    // called.
    EXPECT_TRUE(configPaths.empty());
    EXPECT_FALSE(Exists(Target()));
    EXPECT_EQ(driver->progressMsg_(), Karvo::Settings::loadingResource);
}

TEST_F(UpdateDriverTest, HotUpdateOnAPhoneWithoutNetworkStartsWithTheContentItHas) {
    updateSettings.useHotUpdate = true;
    // Names under .invalid are reserved and do not resolve, so a request sent by mistake could not
    // reach a server.
    updateSettings.contentUrl = "https://content.invalid/game";
    StartEngine(engine::RuntimePlatform::Android, engine::NetworkReachability::NotReachable);
    AttachDriver();
    Frames(2);
    EXPECT_EQ(Count("hot update skipped (no network)"), 1u);
    EXPECT_TRUE(Exists(Target("Main.lua")));
    // No updater is created when the network is missing; the package's archive is unpacked as
    // without hot update.
    EXPECT_FALSE(driver->_UpdateMain);
    EXPECT_EQ(exits, 1);
}

TEST_F(UpdateDriverTest, SpinnersCountFramesToAHundredThenShowTheirTarget) {
    StartEngine(engine::RuntimePlatform::LinuxPlayer);
    auto root = engine::SceneObject::Create("Spinner");
    auto labelObj = engine::SceneObject::Create("Label");
    auto target = engine::SceneObject::Create("Login");
    auto label = labelObj->AddComponent<engine::ui::Text>();
    auto spin = root->AddComponent<RoationTrans>();
    spin->roation_Label = label;
    spin->login_targetObj = target;
    auto spin3Obj = engine::SceneObject::Create("Spinner3");
    auto label3 = engine::SceneObject::Create("Label3")->AddComponent<engine::ui::Text>();
    auto target3 = engine::SceneObject::Create("Main");
    auto spin3 = spin3Obj->AddComponent<RoationTrans3>();
    spin3->roation_Label = label3;
    spin3->mian_targetObj = target3;

    // The first frame both enables the spinners and counts, so the label already shows 1%.
    Frames(1);
    EXPECT_FALSE(target->activeSelf());  // hidden when first enabled
    EXPECT_TRUE(target3->activeSelf());  // RoationTrans3 hides nothing
    EXPECT_EQ(label->text(), "正在加载中.1%");
    // The spinner turns 30 degrees a second backwards, so a frame of 1/60 s gives -0.5 degrees.
    // The angle is read as -0.5, not wrapped to 359.5.
    EXPECT_NEAR(root->transform().localEulerAngles.z, -30.0f / 60, 1e-4);
    // 1 + 98 = 99 frames, the last step at which the target is still hidden. The next frame brings
    // 100 and shows it.
    Frames(98);
    EXPECT_EQ(label->text(), "正在加载中.99%");
    EXPECT_EQ(label3->text(), "正在进入修仙界.99%");
    EXPECT_FALSE(target->activeSelf());
    Frames(1);
    EXPECT_EQ(label->text(), "正在加载中.100%");
    EXPECT_TRUE(target->activeSelf());
    const float angle = root->transform().localEulerAngles.z;
    Frames(10);
    // Ten further frames leave the counter at 100 rather than 110.
    EXPECT_EQ(spin->addSpeedTimers, 100);
    EXPECT_FLOAT_EQ(root->transform().localEulerAngles.z, angle);  // done: no more turning
}
