// The real `corvane run` killed with SIGKILL at random moments while it unpacks a script
// archive of over a thousand scripts, on a first start, after a content version change and
// from a staged hot-update archive; the start after each kill ends with the scripts folder
// holding exactly the archive's entries, byte for byte. A driver that stores the version
// before the last entry is written, or unpacks straight into the live folder, fails here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/zip/ZipReader.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Files = std::map<std::string, std::vector<uint8_t>>;

constexpr int kScripts = 1100;
constexpr int kKills = 24;
const std::string kPassword = "kill-test-archive";

std::string Binary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "";
}

// A content source with `kScripts` scripts of a few KiB each, whose text depends on `version`.
void WriteSource(const TempDir& dir, const std::string& src, int version) {
    dir.Write(src + "/pack.json", R"({"buildConfig": "Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt", "lua": "Lua",
                                      "bundles": [ { "name": "common", "assets": ["Assets"] } ] })");
    dir.Write(src + "/Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt",
              R"({"appVer": "1.0.0", "resVer": ")" + std::to_string(version) + "\"}");
    dir.Write(src + "/Lua/Main.lua", "function Main() print('kill test: Main') end");
    dir.Write(src + "/Lua/Logic/Game.lua", "Game = {} function Game.OnInitOK() end");
    std::mt19937 rng(static_cast<unsigned>(version));
    for (int i = 0; i < kScripts; ++i) {
        std::string text = "-- version " + std::to_string(version) + ", script " + std::to_string(i) + "\n";
        const size_t lines = 20 + rng() % 60;
        for (size_t l = 0; l < lines; ++l) text += "local v" + std::to_string(l) + " = " + std::to_string(rng()) + "\n";
        dir.Write(src + "/Lua/Mod" + std::to_string(i % 25) + "/S" + std::to_string(i) + ".lua", text);
    }
}

int Pack(const TempDir& dir, const std::string& src, const std::string& out) {
    const std::string cmd = Binary() + " pack " + dir / src + " -o " + dir / out + " --settings " +
                            dir / "settings.json" + " -q > " + dir / "pack.log" + " 2>&1";
    return std::system(cmd.c_str());
}

// Every file entry of a password-protected archive.
Files ArchiveFiles(const std::string& path) {
    engine::zip::ZipReader archive(path, kPassword);
    Files files;
    for (const auto& e : archive.entries())
        if (!e.isFolder()) files[e.name] = archive.Read(e.name);
    return files;
}

// Every regular file below `root`, by its path relative to it.
Files FolderFiles(const fs::path& root) {
    Files files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        files[fs::relative(it->path(), root).generic_string()] =
            std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

std::vector<std::string> RunArgs(const TempDir& dir, const std::string& package) {
    return {Binary(), "run",    "--package", dir / package, "--data-dir", dir / "data",         "--consent",
            "accept", "--fast", "--frames",  "3000",        "--settings", dir / "settings.json"};
}

TEST(UnpackKillTest, RestartedAfterEveryKillTheScriptsFolderIsExactlyTheArchive) {
    if (Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
    TempDir dir;
    dir.Write("settings.json", R"({"secrets": {"scriptArchivePassword": ")" + kPassword + "\"}}");
    WriteSource(dir, "src1", 1);
    WriteSource(dir, "src2", 2);
    ASSERT_EQ(Pack(dir, "src1", "out1"), 0) << dir.Read("pack.log");
    ASSERT_EQ(Pack(dir, "src2", "out2"), 0) << dir.Read("pack.log");
    const Files archives[2] = {ArchiveFiles(dir / "out1/server/_wyp.zip"), ArchiveFiles(dir / "out2/server/_wyp.zip")};
    ASSERT_GT(archives[0].size(), 1000u);
    const std::string packages[2] = {"out1/game.apk", "out2/game.apk"};
    const fs::path scripts = dir / "data/LuaScripts/lua";
    const std::string staged = dir / "data/download/_wyp.zip";

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int kills = 0, killsMidUnpack = 0;
    int current = 0;                                                // the package installed
    const auto deadline = std::chrono::steady_clock::now() + 150s;  // room for a loaded machine
    for (int round = 0; kills < kKills && std::chrono::steady_clock::now() < deadline; ++round) {
        // What this start has to unpack: a first start, a version change, or a staged archive
        // of the other version over the installed package.
        int expected = current;
        switch (rng() % 3) {
            case 0:
                fs::remove_all(dir / "data");
                break;
            case 1:
                current = expected = 1 - current;
                break;
            default:
                expected = 1 - current;
                fs::create_directories(dir / "data/download");
                fs::copy_file(dir / ("out" + std::to_string(expected + 1) + "/server/_wyp.zip"), staged,
                              fs::copy_options::overwrite_existing);
                break;
        }
        SCOPED_TRACE("round " + std::to_string(round));
        {
            ChildProcess child(RunArgs(dir, packages[current]));
            ASSERT_TRUE(child.ReadUntil(" into " + scripts.string())) << child.transcript;
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 600000));
            if (child.Kill()) {
                ++kills;
                killsMidUnpack += fs::exists(scripts.string() + ".unpacking");
            }
        }
        // The next start finishes what the killed one began.
        ChildProcess restart(RunArgs(dir, packages[current]));
        restart.ReadToEnd();
        ASSERT_EQ(restart.Wait(), 0) << restart.transcript;
        ASSERT_TRUE(FolderFiles(scripts) == archives[expected]) << "after a kill, the folder is not the archive\n"
                                                                << restart.transcript;
        EXPECT_FALSE(fs::exists(staged)) << restart.transcript;
        EXPECT_FALSE(fs::exists(scripts.string() + ".unpacking"));
    }
    EXPECT_GE(kills, 20);
    EXPECT_GE(killsMidUnpack, 10) << "too few kills landed inside the unpack";
}

}  // namespace
}  // namespace testing_support
