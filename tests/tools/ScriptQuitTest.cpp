// A game that quits itself: Application.Quit from a script ends `corvane run` with exit status
// 0, after the scripts' quit event ran.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

std::string Binary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "corvane";
}

}  // namespace

TEST(ScriptQuit, ApplicationQuitRunsTheQuitEventAndExitsZero) {
    testing_support::TempDir dir;
    dir.Write("src/pack.json", R"({"buildConfig": "Assets/Config.txt", "lua": "Lua",
        "bundles": [ { "name": "common", "assets": ["Assets/Config.txt"] } ] })");
    dir.Write("src/Assets/Config.txt", R"({"appVer": "1.0.0", "resVer": "1"})");
    dir.Write("src/Lua/Main.lua", "function Main() end");
    dir.Write("src/Lua/Logic/Game.lua", R"(
Game = {}
function Game.OnInitOK()
  Routine.Start(function()
    Routine.Wait(0.5)
    print("game: quitting at frame " .. Time.frameCount)
    Application.Quit()
  end)
end
function Game.OnApplicationQuit() print("game: quit event") end
)");
    // No frame limit: only the script's quit ends this run.
    testing_support::ChildProcess run({Binary(), "run", "--source", dir / "src", "--fast"});
    run.CloseInput();
    run.ReadUntil("", 60);  // to the end of its output
    EXPECT_EQ(run.Wait(), 0) << run.transcript;
    const std::string& t = run.transcript;
    const auto quitting = t.find("game: quitting at frame");
    const auto event = t.find("game: quit event");
    ASSERT_NE(quitting, std::string::npos) << t;
    ASSERT_NE(event, std::string::npos) << t;
    EXPECT_LT(quitting, event);
}
