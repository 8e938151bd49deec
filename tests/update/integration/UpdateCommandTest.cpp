// `corvane update` end to end against a real nginx on loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"
#include "tests/update/integration/ContentSet.h"
#include "tests/update/integration/CorvaneProcess.h"

namespace testing_support {
namespace {

using namespace std::chrono_literals;

class UpdateCommandTest : public ::testing::Test {
public:
    void SetUp() override {
        if (CorvaneProcess::Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
    }
    // Runs `corvane update` to its end; returns the exit code.
    int Update(const std::vector<std::string>& extra, long fileSizeLimit = 0) {
        std::vector<std::string> args = {"update", "--url", url, "--data-dir", dir / "data"};
        args.insert(args.end(), extra.begin(), extra.end());
        CorvaneProcess child(args, dir / "stderr.txt", fileSizeLimit);
        int code = child.Wait(60s);
        out = child.out();
        return code;
    }
    std::string Stderr() const { return ReadBytes(dir / "stderr.txt"); }

    TempDir dir;
    std::string url;
    std::string out;
};

class UpdateCommandConcurrencyTest : public UpdateCommandTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpdateCommandConcurrencyTest, AFullUpdateThenASecondRunThatIsUpToDate) {
    const ContentVersion old = MakeVersion(1, 12, 300000);
    const ContentVersion current = MakeVersion(2, 12, 300000);
    WriteVersion(dir / "www/v2", current);
    WriteVersion(dir / "data/download", old);
    Nginx nginx(dir / "www");
    url = nginx.baseUrl() + "/v2";
    const std::string concurrency = std::to_string(GetParam());

    ASSERT_EQ(Update({"--concurrency", concurrency, "--verbose"}), 0) << Stderr();
    EXPECT_TRUE(HoldsExactly(dir / "data/download", current));
    EXPECT_THAT(out, ::testing::HasSubstr("TransferBegin\nTransferEnd\nDownloadFinished\nApplyCheck\n"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "data/update"));

    ASSERT_EQ(Update({"--concurrency", concurrency, "--verbose"}), 0) << Stderr();
    EXPECT_EQ(out, "DownloadCheck\nGenerateListsBegin\nGenerateListsEnd\nDownloadUptodate\n");
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("corvane update: up to date"));
    EXPECT_TRUE(HoldsExactly(dir / "data/download", current));
}

INSTANTIATE_TEST_SUITE_P(Concurrency, UpdateCommandConcurrencyTest, ::testing::Values(1, 4, 8));

TEST_F(UpdateCommandTest, AFileSizeLimitHitWhileStagingIsAWriteError) {
    ContentVersion files = {{"big.bin", std::string(400000, 'b')}, {"small", "s"}};
    WriteVersion(dir / "www/v1", files);
    Nginx nginx(dir / "www");
    url = nginx.baseUrl() + "/v1";
    EXPECT_EQ(Update({}, 200000), 1);
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("corvane update: write error"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data/download/big.bin"));
    // Without the limit the same data directory gets the update.
    EXPECT_EQ(Update({}), 0) << Stderr();
    EXPECT_TRUE(HoldsExactly(dir / "data/download", files));
}

TEST_F(UpdateCommandTest, AStagedFileCorruptedBetweenRunsIsReportedByAStrictApply) {
    ContentVersion files = {{"a.bin", std::string(100000, 'a')}};
    WriteVersion(dir / "www/v1", files);
    Nginx nginx(dir / "www");
    url = nginx.baseUrl() + "/v1";
    // Stop once the download is staged: staging holds the plan and the staged file.
    {
        CorvaneProcess child({"update", "--url", url, "--data-dir", dir / "data", "--download-only"},
                             dir / "stderr.txt");
        ASSERT_EQ(child.Wait(60s), 0);
    }
    std::string staged = ReadBytes(dir / "data/update/a.bin.update");
    ASSERT_EQ(staged.size(), 100000u);
    staged[500] = 'X';
    WriteBytes(dir / "data/update/a.bin.update", staged);
    // The next run verifies what it resumes: the damaged file is fetched again.
    EXPECT_EQ(Update({"--strict", "--verbose"}), 0) << Stderr();
    EXPECT_TRUE(HoldsExactly(dir / "data/download", files)) << Stderr() << out;

    // Damage a staged file under a plan that is already being applied.
    WriteBytes(dir / "www/v1/a.bin", std::string(100000, 'c'));
    files["a.bin"] = std::string(100000, 'c');
    WriteVersion(dir / "www/v1", files);
    {
        CorvaneProcess child({"update", "--url", url, "--data-dir", dir / "data", "--download-only"},
                             dir / "stderr.txt");
        ASSERT_EQ(child.Wait(60s), 0);
    }
    WriteBytes(dir / "data/download/.apply", "");
    staged = ReadBytes(dir / "data/update/a.bin.update");
    staged[500] = 'X';
    WriteBytes(dir / "data/update/a.bin.update", staged);
    std::filesystem::remove(dir / "stderr.txt");
    EXPECT_EQ(Update({"--verbose"}), 0) << Stderr();
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("an earlier apply did not finish (download/.apply is there)"));
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("apply failed (file corrupted)"));
    EXPECT_TRUE(HoldsExactly(dir / "data/download", files));
}

// Repeats of failed requests wait only a little in these tests (the defaults take minutes to
// reach 101 failures).
std::string QuickRetries(const TempDir& dir, double first, double max) {
    const std::string path = dir / "quick-retries.json";
    WriteBytes(path, "{\"net\": {\"retryDelaySeconds\": " + std::to_string(first) +
                         ", \"retryDelayMaxSeconds\": " + std::to_string(max) + "}}");
    return path;
}

TEST_F(UpdateCommandTest, AnUnreachableServerEndsWithExitCode3) {
    url = "http://127.0.0.1:" + std::to_string(Nginx::FreePort()) + "/v1";
    EXPECT_EQ(Update({"--settings", QuickRetries(dir, 0, 0)}), 3);
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("gave up after 101 failed requests"));
    EXPECT_THAT(Stderr(), ::testing::HasSubstr("Cannot connect to destination host"));
}

// Without --verbose the last line says why the run gave up, naming the address once.
TEST_F(UpdateCommandTest, GivingUpSaysWhyWithoutVerbose) {
    std::filesystem::create_directories(dir / "www");
    Nginx nginx(dir / "www");
    url = nginx.baseUrl() + "/missing";
    // The repeats back off in real time too: 101 failures of the list take 1 + 99 * 2 + ...
    // hundredths of a second, not a burst.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Update({"--settings", QuickRetries(dir, 0.01, 0.02)}), 3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    const std::string err = Stderr();
    const std::string last = err.substr(err.rfind("corvane update: "));
    EXPECT_THAT(last, ::testing::HasSubstr("the last: GET " + url + "/_list: 404 Not Found"));
    EXPECT_EQ(last.find(url), last.rfind(url)) << last;
    EXPECT_THAT(err, ::testing::Not(::testing::HasSubstr("[Warning]")));
}

}  // namespace
}  // namespace testing_support
