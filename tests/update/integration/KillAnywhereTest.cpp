// An update killed with SIGKILL at random moments, during download and during apply, and
// started again each time, while the server moves between two versions, ends with the overlay
// holding exactly the server's files: nothing half-written survives. Moving back to the version
// the overlay's old list describes right after a cut-short apply is what catches an apply that
// does not mark the overlay as being rewritten.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"
#include "tests/update/integration/ContentSet.h"
#include "tests/update/integration/CorvaneProcess.h"

namespace testing_support {
namespace {

using namespace std::chrono_literals;

constexpr int kKills = 24;
constexpr int kMaxRuns = 120;

TEST(KillAnywhereTest, RestartedAfterEveryKillTheOverlayEndsExactlyAsTheServer) {
    if (CorvaneProcess::Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
    TempDir dir;
    const ContentVersion versions[2] = {MakeVersion(2, 16, 700000), MakeVersion(3, 16, 700000)};
    WriteVersion(dir / "www/v2", versions[0]);
    WriteVersion(dir / "www/v3", versions[1]);
    WriteVersion(dir / "data/download", MakeVersion(1, 16, 700000));
    Nginx nginx(dir / "www");

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int kills = 0;
    int killsInApply = 0;
    int current = 0;
    const auto deadline = std::chrono::steady_clock::now() + 50s;
    for (int run = 0; kills < kKills && run < kMaxRuns && std::chrono::steady_clock::now() < deadline; ++run) {
        const std::string url = nginx.baseUrl() + (current == 0 ? "/v2" : "/v3");
        CorvaneProcess child({"update", "--url", url, "--data-dir", dir / "data", "--verbose", "--concurrency", "4"},
                             dir / "stderr.txt");
        const bool inApply = rng() % 2 == 0;
        if (!child.WaitForLine(inApply ? "PatchBegin" : "TransferBegin", 20s)) {
            // The run got past that point before it was looked at: let it end, then give the
            // next run something to do.
            EXPECT_EQ(child.Wait(20s), 0) << ReadBytes(dir / "stderr.txt");
            current = 1 - current;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (inApply ? 8000 : 40000)));
        if (child.Kill()) {
            ++kills;
            if (inApply) ++killsInApply;
        }
        // The server moves to the other version after every apply that was cut short (the
        // overlay's old list must not be trusted then) and now and then after a download.
        if (inApply || rng() % 4 == 0) current = 1 - current;
    }
    EXPECT_GE(kills, 20);
    EXPECT_GE(killsInApply, 5);

    const std::string url = nginx.baseUrl() + (current == 0 ? "/v2" : "/v3");
    CorvaneProcess last({"update", "--url", url, "--data-dir", dir / "data"}, dir / "stderr.txt");
    ASSERT_EQ(last.Wait(60s), 0) << ReadBytes(dir / "stderr.txt");
    EXPECT_TRUE(HoldsExactly(dir / "data/download", versions[current]));
    EXPECT_FALSE(std::filesystem::exists(dir / "data/download/.apply"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data/update/info"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data/update/info.sign"));

    // A run after that finds nothing to do and leaves the staging area empty.
    CorvaneProcess again({"update", "--url", url, "--data-dir", dir / "data", "--verbose"}, dir / "stderr.txt");
    ASSERT_EQ(again.Wait(30s), 0);
    EXPECT_EQ(again.out(), "DownloadCheck\nGenerateListsBegin\nGenerateListsEnd\nDownloadUptodate\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "data/update"));
}

}  // namespace
}  // namespace testing_support
