// The corvane binary as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace {

struct Result {
    int code;
    std::string out;
};

Result Corvane(const std::string& args) {
    const char* bin = std::getenv("CORVANE_BINARY");
    EXPECT_NE(bin, nullptr) << "CORVANE_BINARY is set by ctest";
    std::string cmd = std::string(bin ? bin : "corvane") + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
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
    for (const char* flag : {"--package", "--data-dir", "--platform", "--settings", "--frames", "--seconds", "--fast"})
        EXPECT_TRUE(Contains(runHelp.out, flag)) << flag;
    auto version = Corvane("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(Contains(version.out, "corvane ")) << version.out;
}

TEST(Cli, FastRunOf120FramesLogsTheLifeCycleAndExitsCleanly) {
    testing_support::TempDir dir;
    auto r = Corvane("run --fast --frames 120 --data-dir " + dir.str());
    EXPECT_EQ(r.code, 0) << r.out;
    for (const char* step : {"Awake", "OnEnable", "Start", "first Update", "first FixedUpdate", "OnApplicationQuit"})
        EXPECT_TRUE(Contains(r.out, step)) << step << "\n" << r.out;
    EXPECT_TRUE(Contains(r.out, "Update (frame 60, time 1.000 s)")) << r.out;
}

TEST(Cli, BadInputIsRefusedWithAMessageNamingIt) {
    testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.str();
    const std::string badJson = dir.Write("bad.json", "{ nope");
    const std::string notObject = dir.Write("list.json", "[1,2]");
    struct Case {
        std::string args;
        std::string mentions;
    } cases[] = {
        {"run --fast --frames 1 --platform amiga" + data, "amiga"},
        {"run --fast --frames 1 --package /nonexistent/game.apk" + data, "/nonexistent/game.apk"},
        {"run --fast --frames 1 --settings " + dir.str() + "/missing.json" + data, "missing.json"},
        {"run --fast --frames 1 --settings " + badJson + data, "bad.json"},
        {"run --fast --frames 1 --settings " + notObject + data, "list.json"},
        {"run --frames -3" + data, "--frames"},
        {"run --no-such-flag", "--no-such-flag"},
        {"", "run"},
    };
    for (auto& c : cases) {
        auto r = Corvane(c.args);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_TRUE(Contains(r.out, c.mentions)) << c.args << "\n" << r.out;
    }
}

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
