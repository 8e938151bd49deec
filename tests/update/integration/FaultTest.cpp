// `corvane update` against a server that misbehaves: every fault is a failed request that is
// asked for again, and the overlay still ends exactly as the server's content.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/update/integration/ContentSet.h"
#include "tests/update/integration/CorvaneProcess.h"
#include "tests/update/integration/FaultyServer.h"

namespace testing_support {
namespace {

using namespace std::chrono_literals;

struct FaultCase {
    const char* name;
    Fault fault;
    int every;  // the fault hits ranged requests whose index is a multiple of this
    int burst;  // ... and the `burst` requests after each of them
};

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, FaultyAnswersAreRepeatedUntilTheOverlayIsRight) {
    if (CorvaneProcess::Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
    const FaultCase c = GetParam();
    TempDir dir;
    const ContentVersion files = MakeVersion(1, 8, 400000);
    WriteVersion(dir / "www/v1", files);
    FaultyServer server(dir / "www", [c](const ServedRequest& r, int index) {
        if (!r.ranged) return Fault::None;
        return index % c.every < c.burst ? c.fault : Fault::None;
    });
    CorvaneProcess child(
        {"update", "--url", server.baseUrl() + "/v1", "--data-dir", dir / "data", "--concurrency", "4", "--verbose"},
        dir / "stderr.txt");
    ASSERT_EQ(child.Wait(60s), 0) << ReadBytes(dir / "stderr.txt");
    EXPECT_TRUE(HoldsExactly(dir / "data/download", files));
    EXPECT_GT(server.faults(c.fault), 0);
    // Each fault was a failed request, logged as a warning and asked for again.
    EXPECT_THAT(ReadBytes(dir / "stderr.txt"), ::testing::HasSubstr("[Warning] UpdateManager:"));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest,
                         ::testing::Values(FaultCase{"Status500Bursts", Fault::Status500, 10, 4},
                                           FaultCase{"Status503Bursts", Fault::Status503, 7, 5},
                                           FaultCase{"RangeAnsweredWithTheWholeFile", Fault::IgnoreRange, 5, 1},
                                           FaultCase{"ConnectionResetMidBody", Fault::ResetMidBody, 6, 1},
                                           FaultCase{"ShortPiece", Fault::ShortBody, 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShortPieceTest, AShortPieceIsNeverWrittenIntoTheStagedFile) {
    if (CorvaneProcess::Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
    TempDir dir;
    const ContentVersion files = {{"a.bin", std::string(3 * 65536, 'a')}};
    WriteVersion(dir / "www/v1", files);
    // Every ranged answer is one byte short: nothing may reach the overlay.
    FaultyServer server(dir / "www",
                        [](const ServedRequest& r, int) { return r.ranged ? Fault::ShortBody : Fault::None; });
    WriteBytes(dir / "settings.json", R"({"net": {"retryDelaySeconds": 0, "retryDelayMaxSeconds": 0}})");
    CorvaneProcess child({"update", "--url", server.baseUrl() + "/v1", "--data-dir", dir / "data", "--settings",
                          dir / "settings.json", "--verbose"},
                         dir / "stderr.txt");
    EXPECT_EQ(child.Wait(60s), 3);
    // The answer's own Content-Range admits it: it names one byte less than was asked for.
    EXPECT_THAT(ReadBytes(dir / "stderr.txt"),
                ::testing::HasSubstr("Content-Range \"bytes 0-65534/196608\" instead of bytes 0-65535"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data/download/a.bin"));
    EXPECT_THAT(child.out(), ::testing::Not(::testing::HasSubstr("DownloadFinished")));
}

}  // namespace
}  // namespace testing_support
