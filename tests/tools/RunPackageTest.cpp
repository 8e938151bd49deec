// `corvane run` on a real package made by `corvane pack`: the consent answered from the command
// line, the scripts started, and life-cycle commands sent on standard input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using Child = testing_support::ChildProcess;

// Without the variable the bare name is used, which the shell in Pack looks up on the PATH.
std::string Binary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "corvane";
}

// A content source in DIR/src without scripts: one bundle with the build configuration.
void WriteSource(const testing_support::TempDir& dir) {
    // The bundle takes the whole Assets folder, so the build configuration is in it. Scripts
    // belong under src/Lua and are added by each test.
    dir.Write("src/pack.json", R"({"buildConfig": "Assets/Config.txt", "lua": "Lua",
                                   "bundles": [ { "name": "common", "assets": ["Assets"] } ] })");
    dir.Write("src/Assets/Config.txt", R"({"appVer": "1.0.0", "resVer": "1"})");
    // A password is needed as soon as the source has scripts, because they go into an encrypted
    // archive.
    dir.Write("src/settings.json", R"({"secrets": {"scriptArchivePassword": "test-archive"}})");
}

// Returns the raw status of std::system, meant only for comparison with 0. The output goes to
// pack.log, which callers show on failure.
int Pack(const testing_support::TempDir& dir) {
    const std::string cmd = Binary() + " pack " + dir / "src" + " -o " + dir / "out" + " --settings " +
                            dir / "src/settings.json" + " -q > " + dir / "pack.log" + " 2>&1";
    return std::system(cmd.c_str());
}

}  // namespace

// The scripts print a line from every hook, and the order of those lines in the transcript shows
// the order in which the host called them.
TEST(RunPackage, ConsentScriptsAndLifeCycleCommandsOnStandardInput) {
    testing_support::TempDir dir;
    WriteSource(dir);
    // The counter lives in the closure, so it lasts from frame to frame. It passes 20 once, which
    // prints the line that the test waits for just one time.
    dir.Write("src/Lua/Main.lua", R"(
function Main()
  print("example: Main")
  local n = 0
  FrameEvents.Update:Add(function()
    n = n + 1
    if n == 20 then print("example: tick 20") end
  end)
end)");
    dir.Write("src/Lua/Logic/Game.lua", R"(
Game = {}
function Game.OnInitOK() print("example: OnInitOK") end
function Game.OnApplicationFocusOut() print("example: FocusOut") end
function Game.OnApplicationFocusIn() print("example: FocusIn") end
function Game.OnApplicationFocus() print("example: Focus") end
function Game.OnApplicationQuit() print("example: Quit") end)");
    ASSERT_EQ(Pack(dir), 0) << dir.Read("pack.log");

    // The frame count is only an upper bound; the run is meant to end by the quit command.
    Child run({Binary(), "run", "--package", dir / "out/game.apk", "--data-dir", dir / "data", "--consent", "accept",
               "--fast", "--frames", "2000000"});
    // Twenty frames after Main the start-up has long finished (0.1 s is six frames).
    ASSERT_TRUE(run.ReadUntil("example: tick 20")) << run.transcript;
    // The expected effects in turn: FocusOut, FocusIn, Focus, a complaint about the unknown word,
    // and Quit. The commands after the unknown one must still be carried out.
    run.Send("pause\nresume\nfocus\nbogus\nquit\n");
    run.CloseInput();
    run.ReadToEnd();
    EXPECT_EQ(run.Wait(), 0) << run.transcript;
    const std::string& t = run.transcript;
    // Position of the first occurrence, so comparing two positions compares the order of the
    // lines.
    auto at = [&](const char* s) { return t.find(s); };
    ASSERT_NE(at("consent: accepted"), std::string::npos) << t;
    EXPECT_LT(at("example: Main"), at("example: OnInitOK"));
    EXPECT_LT(at("example: OnInitOK"), at("example: FocusOut"));
    EXPECT_LT(at("example: FocusOut"), at("example: FocusIn"));
    // The newline is part of the search text, because "example: Focus" alone would first match
    // "example: FocusOut".
    EXPECT_LT(at("example: FocusIn"), at("example: Focus\n"));
    EXPECT_LT(at("example: Focus\n"), at("example: Quit"));
    EXPECT_NE(at("unknown command on standard input: \"bogus\""), std::string::npos) << t;
    EXPECT_NE(at("~Application ending after"), std::string::npos);
}

// Two runs on one package. In both the script must not start: once because the question stays
// open, once because the answer is no.
TEST(RunPackage, WithoutAnAnswerTheRunWaitsOnThePanelAndDeclineQuits) {
    testing_support::TempDir dir;
    WriteSource(dir);
    dir.Write("src/Lua/Main.lua", "function Main() print('example: Main') end");
    ASSERT_EQ(Pack(dir), 0) << dir.Read("pack.log");

    // With no answer on the command line, the run goes on until its 200 frames are used up and
    // still exits with 0.
    Child waiting(
        {Binary(), "run", "--package", dir / "out/game.apk", "--data-dir", dir / "data", "--fast", "--frames", "200"});
    waiting.CloseInput();
    waiting.ReadToEnd();
    EXPECT_EQ(waiting.Wait(), 0);
    EXPECT_EQ(waiting.transcript.find("example: Main"), std::string::npos) << waiting.transcript;

    // Uses the data directory of the first run, in which the question was left unanswered.
    Child declining({Binary(), "run", "--package", dir / "out/game.apk", "--data-dir", dir / "data", "--consent",
                     "decline", "--fast", "--frames", "2000000"});
    declining.CloseInput();
    declining.ReadToEnd();
    EXPECT_EQ(declining.Wait(), 0);  // quit by the decline button, long before the frame limit
    EXPECT_NE(declining.transcript.find("consent: declined"), std::string::npos) << declining.transcript;
    EXPECT_EQ(declining.transcript.find("example: Main"), std::string::npos);
}

TEST(RunPackage, TenFastRunsOfTheMinimalExamplePrintTheSameLog) {
    // The commands of examples/minimal/README.md; each run starts from an empty data directory.
    testing_support::TempDir dir;
    const std::string example = std::string(CORVANE_SOURCE_DIR) + "/examples/minimal";
    const std::string pack = Binary() + " pack " + example + " -o " + dir / "out" + " --settings " + example +
                             "/settings.json -q > " + dir / "pack.log" + " 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0) << dir.Read("pack.log");
    // Matches the bracketed date and time in front of log lines. It is the one part of the log
    // that is expected to change between runs, so it is replaced by a fixed word before comparing.
    const std::regex timestamp(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d+\])");
    std::string first;
    for (int i = 0; i < 10; ++i) {
        // What one run stores could change the log of the next, so each starts without it.
        std::filesystem::remove_all(dir / "data");
        Child run({Binary(), "run", "--package", dir / "out/game.apk", "--settings", example + "/settings.json",
                   "--data-dir", dir / "data", "--consent", "accept", "--fast", "--frames", "30"});
        run.CloseInput();
        run.ReadToEnd();
        ASSERT_EQ(run.Wait(), 0) << run.transcript;
        ASSERT_EQ(run.transcript.find("[Error]"), std::string::npos) << run.transcript;
        const std::string log = std::regex_replace(run.transcript, timestamp, "[time]");
        // The first run is the reference. It must contain the script's own line, since ten runs
        // that all failed to start the script could also print equal logs.
        if (i == 0) {
            first = log;
            ASSERT_NE(first.find("minimal: OnInitOK"), std::string::npos) << first;
        } else {
            ASSERT_EQ(log, first) << "run " << i + 1 << " differs";
        }
    }
}

// Each case breaks one step of the start-up, from finding Main.lua to calling OnInitOK, and
// expects a message for that step.
TEST(RunPackage, ScriptsThatDoNotStartEndTheRunWithExit1NamingWhy) {
    struct Case {
        const char* what;
        const char* main;  // null: no Main.lua
        const char* game;  // null: no Logic/Game.lua
        // Every one of these texts must be in the transcript, in no particular order.
        std::vector<std::string> says;
    } cases[] = {
        {"no Main.lua", nullptr, "Game = {} function Game.OnInitOK() end", {"\"Main.lua\"", "not found"}},
        {"Main.lua raises while loading", "error('broken at load')", "Game = {}", {"Main.lua:1: broken at load"}},
        {"no function Main", "x = 1", "Game = {}", {"defines no function Main"}},
        {"Main raises", "function Main() error('main failed') end", "Game = {}", {"Main raised", "main failed"}},
        {"no Logic/Game", "function Main() end", nullptr, {"Game.OnInitOK is not defined", "\"Logic/Game\""}},
        {"no OnInitOK", "function Main() end", "Game = {}", {"Game.OnInitOK is not defined"}},
        {"OnInitOK raises",
         "function Main() end",
         "Game = {} function Game.OnInitOK() error('init failed') end",
         {"Game.OnInitOK raised an error", "init failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that a script left out here cannot be found from the case
        // before.
        testing_support::TempDir dir;
        WriteSource(dir);
        dir.Write("src/Lua/Readme.lua", "-- keeps the script folder when a case has no other script");
        // A null text leaves the file out altogether, which is a different case from a script
        // without the expected function.
        if (c.main) dir.Write("src/Lua/Main.lua", c.main);
        if (c.game) dir.Write("src/Lua/Logic/Game.lua", c.game);
        // These scripts are all valid Lua, so packing succeeds and the fault shows only when they
        // are run.
        ASSERT_EQ(Pack(dir), 0) << dir.Read("pack.log");
        Child run({Binary(), "run", "--package", dir / "out/game.apk", "--data-dir", dir / "data", "--settings",
                   dir / "src/settings.json", "--consent", "accept", "--fast", "--frames", "2000000"});
        run.CloseInput();
        run.ReadToEnd();  // ends long before the frame limit
        // The failed start has to end the process with an error code instead of running on without
        // scripts.
        EXPECT_EQ(run.Wait(), 1) << run.transcript;
        EXPECT_NE(run.transcript.find("corvane run: the scripts did not start: "), std::string::npos) << run.transcript;
        for (const auto& s : c.says)
            EXPECT_NE(run.transcript.find(s), std::string::npos) << s << "\n" << run.transcript;
    }
}

// One run never gets an answer and must print the hint; the other is answered on the command line
// and must not print it.
TEST(RunPackage, AHeadlessRunWaitingOnTheConsentSaysSoOnce) {
    testing_support::TempDir dir;
    WriteSource(dir);
    dir.Write("src/Lua/Main.lua", "function Main() end");
    dir.Write("src/Lua/Logic/Game.lua", "Game = {} function Game.OnInitOK() end");
    ASSERT_EQ(Pack(dir), 0) << dir.Read("pack.log");
    const std::string hint = "waiting for the privacy consent; answer with --consent accept|decline";
    Child waiting(
        {Binary(), "run", "--package", dir / "out/game.apk", "--data-dir", dir / "data", "--fast", "--frames", "300"});
    waiting.CloseInput();
    waiting.ReadToEnd();
    EXPECT_EQ(waiting.Wait(), 0);
    const std::string& t = waiting.transcript;
    ASSERT_NE(t.find(hint), std::string::npos) << t;
    // The first and the last occurrence are at the same position only if the hint appears once,
    // although the run waits for 300 frames.
    EXPECT_EQ(t.find(hint), t.rfind(hint)) << "said more than once:\n" << t;

    // Has a data directory of its own, so nothing stored by the waiting run can affect it.
    Child answered({Binary(), "run", "--package", dir / "out/game.apk", "--data-dir", dir / "data2", "--settings",
                    dir / "src/settings.json", "--consent", "accept", "--fast", "--frames", "30"});
    answered.CloseInput();
    answered.ReadToEnd();
    EXPECT_EQ(answered.Wait(), 0) << answered.transcript;
    EXPECT_EQ(answered.transcript.find(hint), std::string::npos) << answered.transcript;
}
