// `corvane run --source`: a content source folder run as it stands by the real binary, and
// `--watch` starting it again after a real file change.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using Child = testing_support::ChildProcess;
constexpr double kTimeout = 60;

std::string Binary() { return Child::CorvaneBinary(); }

// Each print carries `tag`, so with `--watch` the output of two script versions can be told apart
// in one transcript. The steps form a chain driven by the callback: result 1 prints the text and
// asks for asset 2, result 2 prints it and asks for the scene, and code 6 prints the lamp line. A
// "scene loaded" line therefore means the two asset results came first. The callback is set before
// the first LoadAsset, so no result can arrive without it.
std::string GameScript(const std::string& tag) {
    return R"(
Game = {}
function Game.OnInitOK()
  print(")" +
           tag + R"( OnInitOK")
  local rm = AppMainManager.Instance.m_ResMgr
  rm.LoadResourceAsyncCallBack = function(code, id, result)
    if code == 2 and id == 1 then
      print(")" +
           tag + R"( text " .. result.text)
      rm:LoadAsset(2, "Assets/Private.txt", nil)
    elseif code == 2 and id == 2 then
      print(")" +
           tag + R"( private " .. tostring(result))
      rm:LoadSceneAsync("Assets/Scenes/Room.scene", 3, 0)
    elseif code == 6 then
      print(")" +
           tag + R"( scene loaded, lamp " .. tostring(SceneObject.Find("Lamp") ~= nil))
    end
  end
  rm:LoadAsset(1, "assets/text/hello.txt", TextAsset)
end
function Game.OnApplicationQuit() print(")" +
           tag + R"( OnApplicationQuit") end
)";
}

// Assets/Private.txt lies in the folder but no bundle lists it, which is what the "private nil"
// check relies on. The scene is in a second bundle that depends on the first. The first script is
// tagged "v1", and the watch tests search for that tag.
void WriteSource(const testing_support::TempDir& dir) {
    dir.Write("src/pack.json", R"({"buildConfig": "Assets/Config.txt", "lua": "Lua",
        "bundles": [ { "name": "common", "assets": ["Assets/Config.txt", "Assets/Text"] },
                     { "name": "rooms", "assets": ["Assets/Scenes"], "dependencies": ["common"] } ] })");
    dir.Write("src/Assets/Config.txt", R"({"appVer": "1.0.0", "resVer": "1"})");
    dir.Write("src/Assets/Text/Hello.txt", "hello from the source");
    dir.Write("src/Assets/Private.txt", "in no bundle");
    dir.Write("src/Assets/Scenes/Room.scene", R"({ "name": "Room", "objects": [ { "name": "Lamp" } ] })");
    dir.Write("src/Lua/Main.lua", "function Main() print('src: Main') end");
    dir.Write("src/Lua/Logic/Game.lua", GameScript("v1"));
}

TEST(RunSource, RunsAContentSourceAsItStandsItsScriptsFirst) {
    testing_support::TempDir dir;
    WriteSource(dir);
    // An unpacked archive of an earlier package run in the same data directory loses to the source.
    dir.Write("src/.corvane/data/LuaScripts/lua/Main.lua", "function Main() print('stale: Main') end");

    // The frame limit ends this run, since the script never quits by itself.
    Child run({Binary(), "run", "--source", dir / "src", "--fast", "--frames", "600"});
    run.CloseInput();
    run.ReadUntil("", kTimeout);
    EXPECT_EQ(run.Wait(), 0) << run.transcript;
    const std::string& t = run.transcript;
    EXPECT_NE(t.find("platform:WindowsEditor"), std::string::npos) << t;
    EXPECT_NE(t.find("consent: accepted"), std::string::npos);
    EXPECT_NE(t.find("src: Main"), std::string::npos);
    EXPECT_EQ(t.find("stale: Main"), std::string::npos);
    EXPECT_NE(t.find("v1 text hello from the source"), std::string::npos);
    EXPECT_NE(t.find("v1 private nil"), std::string::npos);  // as packed: a file in no bundle is not there
    EXPECT_NE(t.find("v1 scene loaded, lamp true"), std::string::npos);
    EXPECT_NE(t.find("v1 OnApplicationQuit"), std::string::npos);
}

// A source that cannot be used must give status 2 and a message naming the cause. The messages are
// matched as substrings, so the text around them may change.
TEST(RunSource, AMissingFolderOrABrokenDescriptionStopsTheRunWithExitTwo) {
    testing_support::TempDir dir;
    dir.Write("broken/pack.json", "{ not json");
    struct Case {
        std::string folder, message;
    };
    // The first folder is never created; the second exists, but its pack.json does not parse.
    for (const Case& c : {Case{dir / "nowhere", "does not exist"}, Case{dir / "broken", "pack.json: not valid JSON"}}) {
        SCOPED_TRACE(c.folder);
        Child run({Binary(), "run", "--source", c.folder, "--fast", "--frames", "10"});
        run.ReadUntil("", kTimeout);
        EXPECT_EQ(run.Wait(), 2);
        EXPECT_NE(run.transcript.find(c.message), std::string::npos) << run.transcript;
    }
}

TEST(RunSource, WatchStartsTheRunAgainWhenAScriptChanges) {
    testing_support::TempDir dir;
    WriteSource(dir);
    // There is no frame limit here, so the first run is still going when the script is edited.
    Child run({Binary(), "run", "--source", dir / "src", "--watch"});
    // Waiting for the last line of the v1 chain keeps the edit from landing while the first run is
    // still loading.
    ASSERT_TRUE(run.ReadUntil("v1 scene loaded", kTimeout)) << run.transcript;
    dir.Write("src/Lua/Logic/Game.lua", GameScript("second version"));
    ASSERT_TRUE(run.ReadUntil("second version scene loaded", kTimeout)) << run.transcript;
    // SIGTERM must end the watch itself with status 0, not merely the run it started.
    run.Signal(SIGTERM);
    run.ReadUntil("", kTimeout);
    EXPECT_EQ(run.Wait(), 0) << run.transcript;
    const std::string& t = run.transcript;
    const size_t changed = t.find("watch: Lua/Logic/Game.lua changed; starting again");
    ASSERT_NE(changed, std::string::npos) << t;
    // If the v1 line were missing, find would give npos, the largest size_t, and this would fail.
    EXPECT_LT(t.find("v1 scene loaded"), changed);
    EXPECT_LT(changed, t.find("second version OnInitOK"));
    EXPECT_EQ(t.find("watch: the run ended"), std::string::npos) << t;  // each run was stopped by the watch
}

TEST(RunSource, ARunThatEndsByItselfWaitsForTheNextChange) {
    testing_support::TempDir dir;
    WriteSource(dir);
    // 120 frames let the run finish while the watching process stays alive.
    Child run({Binary(), "run", "--source", dir / "src", "--watch", "--fast", "--frames", "120"});
    ASSERT_TRUE(run.ReadUntil("watch: the run ended (exit 0); waiting for a change", kTimeout)) << run.transcript;
    dir.Write("src/Assets/Text/Hello.txt", "hello, edited");
    // Only the asset changed, so the tag is still v1; the edited text is what tells the second run
    // from the first.
    ASSERT_TRUE(run.ReadUntil("v1 text hello, edited", kTimeout)) << run.transcript;
    run.Signal(SIGINT);
    run.ReadUntil("", kTimeout);
    EXPECT_EQ(run.Wait(), 0) << run.transcript;
    EXPECT_NE(run.transcript.find("watch: Assets/Text/Hello.txt changed; starting again"), std::string::npos);
}

}  // namespace
