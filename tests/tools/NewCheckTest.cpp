// `corvane new` writes a source that runs at once, from its folder and packed; `corvane check`
// lists every error of a source with its file and line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using Child = testing_support::ChildProcess;
// Upper limit in seconds for reading the output of one child.
constexpr double kTimeout = 60;

std::string Binary() { return Child::CorvaneBinary(); }

struct Result {
    int code;
    std::string output;
};

// Runs the binary with the given arguments until it ends. The arguments are taken by value because
// the program path is inserted in front of them. Standard input is closed at once, so a child that
// reads it sees the end instead of waiting.
Result Corvane(std::vector<std::string> args) {
    args.insert(args.begin(), Binary());
    Child child(args);
    child.CloseInput();
    child.ReadUntil("", kTimeout);
    int code = child.Wait();
    return {code, child.transcript};
}

// Returns the password's hex digits, or an empty string when the key is absent or its value holds
// anything but lower-case hex. The pattern expects exactly one space after the colon.
std::string Password(const std::string& settings) {
    std::smatch m;
    std::regex re("\"scriptArchivePassword\": \"([0-9a-f]+)\"");
    return std::regex_search(settings, m, re) ? m[1].str() : "";
}

TEST(NewCommand, WritesASourceThatRunsFromItsFolderAndPacked) {
    testing_support::TempDir dir;
    const std::string g = dir / "g";
    Result made = Corvane({"new", g});
    ASSERT_EQ(made.code, 0) << made.output;

    Result checked = Corvane({"check", g});
    EXPECT_EQ(checked.code, 0) << checked.output;

    // The source folder runs directly, without a package, a data directory or a consent answer on
    // the command line.
    Result source = Corvane({"run", "--source", g, "--fast", "--frames", "200"});
    EXPECT_EQ(source.code, 0) << source.output;
    EXPECT_NE(source.output.find("g: OnInitOK"), std::string::npos) << source.output;
    EXPECT_NE(source.output.find("g: text \"Hello from g.\""), std::string::npos) << source.output;

    // Packing and running get the same settings file, because the run must open the script archive
    // with the password it was packed with.
    Result packed = Corvane({"pack", g, "-o", dir / "out", "--settings", g + "/settings.json", "-q"});
    ASSERT_EQ(packed.code, 0) << packed.output;
    Result run = Corvane({"run", "--package", dir / "out/game.apk", "--settings", g + "/settings.json", "--data-dir",
                          dir / "data", "--consent", "accept", "--fast", "--frames", "200"});
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("g: OnInitOK"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("g: text \"Hello from g.\""), std::string::npos) << run.output;

    // The secrets are generated, differ from game to game, and only the owner reads them.
    ASSERT_EQ(Corvane({"new", dir / "h"}).code, 0);
    const std::string p1 = Password(dir.Read("g/settings.json")), p2 = Password(dir.Read("h/settings.json"));
    // 48 hex digits stand for 24 bytes. A password the pattern did not find would come back empty
    // and fail here.
    EXPECT_EQ(p1.size(), 48u);
    EXPECT_NE(p1, p2);
    struct stat st {};
    ASSERT_EQ(stat((dir / "g/settings.json").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions; 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(dir.Read("g/.gitignore").find("settings.json"), std::string::npos);
}

TEST(NewCommand, RefusesAFolderThatIsThere) {
    testing_support::TempDir dir;
    dir.Write("g/keep.txt", "mine");
    Result r = Corvane({"new", dir / "g"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("already exists"), std::string::npos) << r.output;
    // The refused command has left the existing content alone.
    EXPECT_EQ(dir.Read("g/keep.txt"), "mine");
}

// The source holds six separate faults: three scripts with syntax errors, an undecodable picture,
// a listed asset that does not exist, and a configuration file outside the bundle. One run must
// report them all instead of stopping at the first.
TEST(CheckCommand, ListsEveryErrorWithItsFileAndLine) {
    testing_support::TempDir dir;
    dir.Write("src/pack.json", R"({"buildConfig": "Assets/Config.txt", "lua": "Lua",
        "bundles": [ { "name": "common", "assets": ["Assets/Text", "Assets/Icon.png", "Assets/Gone"] } ] })");
    // Valid in itself, but none of the bundle's three asset paths covers it.
    dir.Write("src/Assets/Config.txt", R"({"appVer": "1.0.0", "resVer": "1"})");
    dir.Write("src/Assets/Text/Hello.txt", "hello");
    dir.Write("src/Assets/Icon.png", "not a png");
    dir.Write("src/Lua/Main.lua", "function Main()\n  print('a'\nend\n");
    dir.Write("src/Lua/Logic/Game.lua", "Game = {}\n\nfunction Game.OnInitOK() = 1 end\n");
    // A correct script: it counts among the 4 scripts but adds no error.
    dir.Write("src/Lua/Logic/Fine.lua", "return 1\n");
    // A path longer than the interpreter keeps in its messages is still named whole.
    const std::string deep = "src/Lua/Logic/" + std::string(70, 'd') + "/Deep.lua";
    dir.Write(deep, "local x = = 1\n");
    Result r = Corvane({"check", dir / "src"});
    EXPECT_EQ(r.code, 1);
    for (const std::string& expected :
         {dir / "src/Lua/Main.lua:3:", dir / "src/Lua/Logic/Game.lua:3:", dir / (deep + ":1:"),
          dir / "src/Assets/Icon.png:", dir / "src/Assets/Gone: not found",
          dir / "src/Assets/Config.txt: the build configuration file is in no bundle",
          std::string("4 scripts, 6 errors")})
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;

    dir.Write("broken/pack.json", "{");
    Result broken = Corvane({"check", dir / "broken"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.output.find("pack.json: not valid JSON"), std::string::npos) << broken.output;
    // Exit code 2 tells a source folder that is not there from one with errors, which gives 1.
    EXPECT_EQ(Corvane({"check", dir / "nowhere"}).code, 2);
}

}  // namespace
