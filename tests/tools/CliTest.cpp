// The corvane binary as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// The code is the exit status, or -1 when the program could not be started or was ended by a
// signal; out holds standard output and standard error together.
struct Result {
    int code;
    std::string out;
};

// Runs the command through the shell, which splits args at spaces and would interpret quotes or
// special characters in them. Paths in args are not quoted here, so they must contain neither.
Result Corvane(const std::string& args) {
    const char* bin = std::getenv("CORVANE_BINARY");
    // Only records the failure; the call then goes on with the bare name, which the shell looks up
    // in PATH.
    EXPECT_NE(bin, nullptr) << "CORVANE_BINARY is set by ctest";
    std::string cmd = std::string(bin ? bin : "corvane") + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Reached only after the read loop has seen the end of the output, so the child is never left
    // blocked on a full pipe. pclose returns a wait status, not the exit code: on Linux an exit
    // with 2 arrives as 512, and WEXITSTATUS turns it back into 2.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace

TEST(Cli, HelpListsRunAndVersionPrints) {
    auto help = Corvane("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(Contains(help.out, "run")) << help.out;
    auto runHelp = Corvane("run --help");
    EXPECT_EQ(runHelp.code, 0);
    // Looks for the flag names alone, so the help text can be reworded freely as long as each flag
    // is still mentioned.
    for (const char* flag : {"--package", "--data-dir", "--platform", "--settings", "--frames", "--seconds", "--fast"})
        EXPECT_TRUE(Contains(runHelp.out, flag)) << flag;
    auto version = Corvane("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(Contains(version.out, "corvane ")) << version.out;
}

// SDL2 and the libraries it pulls in are opened only for a window, a screenshot or sound, libcurl
// and its thirty only for a network request: the dynamic loader's own trace of a headless run that
// asks no server names neither.
TEST(Cli, AHeadlessRunWithoutNetworkLoadsNeitherSdlNorCurl) {
    testing_support::TempDir dir;
    // Set in the test's own environment because popen's shell and the program under it inherit
    // that. The loader writes its trace to standard error, which Corvane captures along with the
    // rest.
    ASSERT_EQ(setenv("LD_DEBUG", "files", 1), 0);
    auto version = Corvane("--version");
    auto run = Corvane("run --fast --frames 5 --data-dir " + dir.str());
    // Removed right after the two runs, as every later command started from this process would
    // otherwise carry the trace in its output.
    unsetenv("LD_DEBUG");
    for (const Result* r : {&version, &run}) {
        EXPECT_EQ(r->code, 0) << r->out;
        // Guards the three negative checks below: with no trace at all they would pass without
        // having shown anything.
        EXPECT_TRUE(Contains(r->out, "file=libc.so.6")) << "the loader trace is missing:\n" << r->out;
        EXPECT_FALSE(Contains(r->out, "libSDL2")) << r->out;
        EXPECT_FALSE(Contains(r->out, "libcurl")) << r->out;
        EXPECT_FALSE(Contains(r->out, "libgnutls")) << r->out;
    }
}

TEST(Cli, FastRunOf120FramesLogsTheLifeCycleAndExitsCleanly) {
    testing_support::TempDir dir;
    auto r = Corvane("run --fast --frames 120 --data-dir " + dir.str());
    EXPECT_EQ(r.code, 0) << r.out;
    for (const char* step : {"Awake", "OnEnable", "Start", "first Update", "first FixedUpdate", "OnApplicationQuit"})
        EXPECT_TRUE(Contains(r.out, step)) << step << "\n" << r.out;
    // Frame 60 at exactly 1.000 s means that game time moves by 1/60 s a frame, however quickly
    // the frames really run; a wall-clock time would differ from run to run. The 120 frames asked
    // for take the run past that mark.
    EXPECT_TRUE(Contains(r.out, "Update (frame 60, time 1.000 s)")) << r.out;
}

// Each table row is one command line with its expected exit code and the texts its output must
// contain. The rows for --help and --version expect 0, which shows that asking for help is not
// treated as an error.
TEST(Cli, EveryUsageErrorOfEveryCommandExits2WithAMessageNamingIt) {
    testing_support::TempDir dir;
    // Starts with a space so that it can be appended straight to a command.
    const std::string data = " --data-dir " + dir.str();
    // Two different mistakes: this file does not parse at all, while the next one is valid JSON
    // with a list where an object is wanted. Each has its own message in the table.
    const std::string badJson = dir.Write("bad.json", "{ nope");
    const std::string notObject = dir.Write("list.json", "[1,2]");
    // Gives the serve rows an existing folder with a list in it, so their --port and --host values
    // are the only thing wrong. The pack.json below does the same for the pack rows.
    dir.Write("served/_list", "");
    const std::string folder = dir / "served";
    dir.Write("src/pack.json", "{}");
    const std::string src = dir / "src";
    // In the rows, / binds tighter than +, so dir / "out" is already a full path string when it is
    // joined to the text around it.
    struct Case {
        std::string args;
        int code;
        std::vector<std::string> mentions;
    } cases[] = {
        // the command itself
        {"", 2, {"run", "subcommand is required"}},
        {"rnu --fast", 2, {"unknown command \"rnu\"", "did you mean \"run\""}},
        {"pakc x -o y", 2, {"\"pakc\"", "did you mean \"pack\""}},
        {"updte", 2, {"did you mean \"update\""}},
        {"xyzzy", 2, {"unknown command \"xyzzy\"", "corvane --help"}},
        {"--bogus", 2, {"unknown option \"--bogus\""}},
        {"--help", 0, {"run", "pack", "update", "serve"}},
        {"--version", 0, {"corvane "}},
        // run
        {"run --fast --frames 1 --platform amiga" + data, 2, {"amiga"}},
        {"run --fast --frames 1 --package /nonexistent/game.apk" + data, 2, {"/nonexistent/game.apk"}},
        {"run --fast --frames 1 --settings " + dir.str() + "/missing.json" + data, 2, {"missing.json"}},
        {"run --fast --frames 1 --settings " + badJson + data, 2, {"bad.json", "not valid JSON"}},
        {"run --fast --frames 1 --settings " + notObject + data, 2, {"list.json", "JSON object"}},
        {"run --frames -3" + data, 2, {"corvane run:", "--frames", "0 or more"}},
        {"run --seconds soon" + data, 2, {"--seconds", "\"soon\""}},
        {"run --consent maybe" + data, 2, {"--consent", "maybe"}},
        {"run --mobile-data sometimes" + data, 2, {"--mobile-data", "sometimes"}},
        {"run --no-such-flag", 2, {"--no-such-flag", "corvane run --help"}},
        {"run --source /nonexistent/src --fast --frames 1" + data, 2, {"/nonexistent/src"}},
        {"run --watch", 2, {"--watch", "--source"}},
        {"run --screenshot", 2, {"--screenshot"}},
        {"run --size huge --screenshot " + dir / "s.png" + data, 2, {"huge"}},
        {"run --help", 0, {"--package", "--fast"}},
        // pack
        {"pack", 2, {"corvane pack:", "source"}},
        {"pack " + src, 2, {"--output"}},
        {"pack /nonexistent/src -o " + dir / "out", 2, {"/nonexistent/src", "pack.json"}},
        {"pack " + src + " -o " + dir / "out" + " --settings " + badJson, 2, {"bad.json"}},
        {"pack " + src + " -o " + dir / "out" + " --frobnicate", 2, {"--frobnicate"}},
        // serve
        {"serve", 2, {"corvane serve:", "folder"}},
        {"serve /nonexistent/server", 2, {"/nonexistent/server"}},
        {"serve " + folder + " --port 70000", 2, {"--port", "70000"}},
        {"serve " + folder + " --host example.org", 2, {"--host", "example.org"}},
        // keygen
        {"keygen", 2, {"corvane keygen:", "--output"}},
        {"keygen -o " + dir / "key" + " --bits 4096", 2, {"--bits"}},
        // new, check, api
        {"new", 2, {"corvane new:", "name"}},
        {"new a b", 2, {"corvane new:", "b"}},
        {"check", 2, {"corvane check:", "source"}},
        {"check /nonexistent/src", 2, {"/nonexistent/src"}},
        {"chek " + src, 2, {"did you mean \"check\""}},
        {"api --json --markdown", 2, {"corvane api:", "excludes"}},
        {"api --bogus", 2, {"--bogus"}},
        // update
        {"update", 2, {"corvane update:", "--url"}},
        {"update --url http://127.0.0.1:1" + data + " --concurrency 0", 2, {"--concurrency"}},
        {"update --url http://127.0.0.1:1" + data + " --give-up lots", 2, {"--give-up"}},
    };
    // The checks do not stop the loop, so one run reports every row that is off, each with its
    // command line and full output.
    for (auto& c : cases) {
        auto r = Corvane(c.args);
        EXPECT_EQ(r.code, c.code) << "corvane " << c.args << "\n" << r.out;
        for (const auto& m : c.mentions)
            EXPECT_TRUE(Contains(r.out, m)) << "corvane " << c.args << " should say " << m << "\n" << r.out;
    }
}

// Uses a platform name the program rejects, so the exit code alone tells which source was used: 2
// when the file's value counts, 0 when the flag replaces it.
TEST(Cli, SettingsFileChoosesThePlatformUnlessTheFlagDoes) {
    testing_support::TempDir dir;
    const std::string settings = dir.Write("s.json", R"({"platform": "amiga"})");
    auto fromFile = Corvane("run --fast --frames 1 --settings " + settings + " --data-dir " + dir.str());
    EXPECT_EQ(fromFile.code, 2);
    EXPECT_TRUE(Contains(fromFile.out, "amiga"));
    auto flagWins =
        Corvane("run --fast --frames 1 --platform linux --settings " + settings + " --data-dir " + dir.str());
    EXPECT_EQ(flagWins.code, 0) << flagWins.out;
}

TEST(Cli, ASettingsTypoIsAWarningWithTheNearestKeyAndAWrongKindNamesTheKindWanted) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.str();
    // One misspelt key at the top level and two inside objects; the nested ones must be reported
    // with their full dotted path, such as "net.timeoutSecond".
    const std::string typos = dir.Write(
        "typos.json", R"({"platfrom": "linux", "update": {"useHotUpdates": true}, "net": {"timeoutSecond": 3}})");
    auto warned = Corvane("run --fast --frames 1 --settings " + typos + data);
    // Exit 0 is the point here: an unknown key is only reported and the run goes on, whereas a
    // known key with a value of the wrong kind, tested below, ends with 2.
    EXPECT_EQ(warned.code, 0) << warned.out;
    for (const char* says : {R"(unknown key "platfrom"; did you mean "platform"?)",
                             R"(unknown key "update.useHotUpdates"; did you mean "update.useHotUpdate"?)",
                             R"(unknown key "net.timeoutSecond"; did you mean "net.timeoutSeconds"?)", "typos.json"})
        EXPECT_TRUE(Contains(warned.out, says)) << says << "\n" << warned.out;

    // Each row pairs a settings text with the message it must cause. In the complianceCodes row,
    // one text among the numbers is enough to have the whole list refused.
    struct Case {
        std::string json, says;
    } kinds[] = {
        {R"({"update": {"useHotUpdate": "yes"}})", R"("update.useHotUpdate" must be true or false, not a text)"},
        {R"({"net": {"timeoutSeconds": "ten"}})", R"("net.timeoutSeconds" must be a whole number, not a text)"},
        {R"({"ads": {"appId": 5}})", R"("ads.appId" must be a text, not a whole number)"},
        {R"({"publisher": {"simulation": {"complianceCodes": [500, "x"]}}})",
         R"("publisher.simulation.complianceCodes" must be a list of whole numbers, not a list)"},
        {R"({"reachability": ["wifi"]})", R"("reachability" must be a text, not a list)"},
    };
    for (const auto& c : kinds) {
        // The same kind.json is written again for each row; opening it for output empties it
        // first, so no row sees the JSON of the one before. Write returns the full path, which
        // goes straight into the command.
        auto r = Corvane("run --fast --frames 1 --settings " + dir.Write("kind.json", c.json) + data);
        EXPECT_EQ(r.code, 2) << c.json << "\n" << r.out;
        EXPECT_TRUE(Contains(r.out, c.says)) << c.says << "\n" << r.out;
    }
    // Runs the example settings from the source tree too, so renaming a key without updating them
    // fails here. The output is searched because an unknown key alone would still exit with 0.
    for (const char* example : {"/examples/minimal/settings.json", "/examples/demo/settings.json"}) {
        auto r = Corvane("run --fast --frames 1 --settings " + std::string(CORVANE_SOURCE_DIR) + example + data);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_FALSE(Contains(r.out, "unknown key")) << example << "\n" << r.out;
    }
}
