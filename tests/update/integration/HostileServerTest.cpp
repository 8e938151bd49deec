// `corvane update` against a hostile server on loopback, one fault at a time: answers that
// never end, servers that go silent or trickle. For each the real process keeps its memory
// bounded, ends with the exit status and message that say what happened, leaves the overlay
// as the server's good content or as it was, and a later run against a healthy nginx converges.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"
#include "tests/update/integration/ContentSet.h"
#include "tests/update/integration/CorvaneProcess.h"
#include "tests/update/integration/FaultyServer.h"

namespace testing_support {
namespace {

using namespace std::chrono_literals;

// Tight limits so every fault shows within a second or two.
constexpr const char* kSettings = R"({"net": {"maxBodyBytes": 1048576, "stallSeconds": 1, "connectSeconds": 2,
                                              "retryDelaySeconds": 0.01, "retryDelayMaxSeconds": 0.05}})";
// The address sanitizer's shadow memory and quarantine roughly double what a process holds; the
// bound still tells a bounded process from one that grows with what the server sends.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryBoundKib = 640 * 1024;
#else
constexpr long kMemoryBoundKib = 160 * 1024;
#endif

struct HostileCase {
    const char* name;
    Fault fault;
    bool list;  // the fault hits the "_list" request, else the ranged ones
    int times;  // how many of those requests get it; -1: all
    int exitCode;
    const char* message;  // in stderr
    bool converges;       // the hostile run itself ends with the server's content
};

class HostileServerTest : public ::testing::TestWithParam<HostileCase> {
public:
    void SetUp() override {
        if (CorvaneProcess::Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
        WriteBytes(dir / "settings.json", kSettings);
    }
    int Update(const std::string& url, long* peakKib = nullptr) {
        CorvaneProcess child(
            {"update", "--url", url, "--data-dir", dir / "data", "--settings", dir / "settings.json", "--verbose"},
            dir / "stderr.txt");
        const int code = child.Wait(120s);
        if (peakKib) *peakKib = child.peakRssKib();
        return code;
    }
    TempDir dir;
};

TEST_P(HostileServerTest, BoundedAndHonestThenConvergesAgainstAHealthyServer) {
    const HostileCase c = GetParam();
    const ContentVersion old = MakeVersion(1, 4, 200000);
    const ContentVersion current = MakeVersion(2, 8, 300000);
    WriteVersion(dir / "data/download", old);
    WriteVersion(dir / "www/v2", current);
    std::atomic<int> hits{0};
    FaultyServer server(dir / "www", [&](const ServedRequest& r, int) {
        const bool isList = r.path.ends_with("/_list");
        if (isList != c.list || (!c.list && !r.ranged)) return Fault::None;
        return c.times < 0 || hits++ < c.times ? c.fault : Fault::None;
    });

    long peakKib = 0;
    EXPECT_EQ(Update(server.baseUrl() + "/v2", &peakKib), c.exitCode) << ReadBytes(dir / "stderr.txt");
    EXPECT_THAT(ReadBytes(dir / "stderr.txt"), ::testing::HasSubstr(c.message));
    EXPECT_GT(server.faults(c.fault), 0);
    EXPECT_LT(peakKib, kMemoryBoundKib) << "peak resident memory of corvane update";
    EXPECT_TRUE(HoldsExactly(dir / "data/download", c.converges ? current : old));

    Nginx nginx(dir / "www");
    ASSERT_EQ(Update(nginx.baseUrl() + "/v2"), 0) << ReadBytes(dir / "stderr.txt");
    EXPECT_TRUE(HoldsExactly(dir / "data/download", current));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostileServerTest,
    ::testing::Values(
        HostileCase{"EndlessRangedAnswers", Fault::HugeBody, false, -1, 3, "bytes asked for", false},
        HostileCase{"AnEndlessList", Fault::HugeBody, true, -1, 3,
                    "is longer than the 1048576 bytes an answer may have (net.maxBodyBytes)", false},
        HostileCase{"ASilentServer", Fault::Silent, false, 3, 0, "sent less than a byte a second for 1 s", true},
        HostileCase{"ASilentList", Fault::Silent, true, 1, 0, "sent less than a byte a second for 1 s", true},
        HostileCase{"ATricklingServer", Fault::Trickle, false, 2, 0, "(net.stallSeconds)", true},
        HostileCase{"WrongBytesNowAndThen", Fault::WrongBytes, false, 3, 0, "does not match its list entry (MD5", true},
        HostileCase{"WrongBytesAlways", Fault::WrongBytes, false, -1, 4, "the server's content does not match its list",
                    false},
        HostileCase{"AnotherRangeNowAndThen", Fault::OtherRange, false, 5, 0, "instead of bytes", true},
        HostileCase{"AnotherRangeAlways", Fault::OtherRange, false, -1, 3, "gave up after 101 failed requests", false},
        HostileCase{"AStaleCopyInACache", Fault::StaleTotal, false, -1, 4, "bytes, the list says", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A cache holding the old, shorter copy of a file that grew: the run never ends "updated" with
// old bytes, and says which file and which sizes, with a status of its own.
TEST(StaleCacheTest, TheMessageNamesTheFileAndBothSizes) {
    if (CorvaneProcess::Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
    TempDir dir;
    WriteBytes(dir / "settings.json", kSettings);
    const ContentVersion files = {{"grown.bin", std::string(200000, 'g')}, {"same.txt", "same"}};
    WriteVersion(dir / "www/v1", files);
    FaultyServer stale(dir / "www", [](const ServedRequest& r, int) {
        return r.ranged && r.path.ends_with("grown.bin") ? Fault::StaleTotal : Fault::None;
    });
    CorvaneProcess child(
        {"update", "--url", stale.baseUrl() + "/v1", "--data-dir", dir / "data", "--settings", dir / "settings.json"},
        dir / "stderr.txt");
    EXPECT_EQ(child.Wait(60s), 4);
    const std::string err = ReadBytes(dir / "stderr.txt");
    EXPECT_THAT(err, ::testing::HasSubstr("the server's content does not match its list: the server's copy of "
                                          "grown.bin has 100000 bytes, the list says 200000 ("));
    EXPECT_THAT(err, ::testing::Not(::testing::HasSubstr("corvane update: updated")));
    EXPECT_FALSE(std::filesystem::exists(dir / "data/download/grown.bin"));
}

// The address rules and the settings file of `corvane update`: each refusal is immediate, exit 2,
// and names what is wrong.
TEST(UpdateAddressTest, RefusedAddressesAndSettingsExitWith2NamingTheRule) {
    if (CorvaneProcess::Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
    TempDir dir;
    WriteBytes(dir / "insecure.json", R"({"update": {"allowInsecureContent": true}})");
    WriteBytes(dir / "wrong-kind.json", R"({"net": {"stallSeconds": "long"}})");
    WriteBytes(dir / "fraction.json", R"({"net": {"connectSeconds": 1.5}})");
    WriteBytes(dir / "no-ca.json", R"({"net": {"extraCaFile": "/nonexistent/ca.pem"}})");
    WriteBytes(dir / "bad-bool.json", R"({"update": {"allowInsecureContent": "yes"}})");
    struct Case {
        std::string url;
        std::string settings;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"http://cdn.example.com/v1", "", "is plain http:// off loopback"},
        {"cdn.example.com/v1", "", "has no scheme"},
        {"https:///v1", "", "has no host"},
        {"ftp://cdn.example.com/v1", "", "is neither https:// nor http://"},
        {"http://127.0.0.1:1/v1", dir / "wrong-kind.json", "\"net.stallSeconds\" must be a whole number"},
        {"http://127.0.0.1:1/v1", dir / "fraction.json", "\"net.connectSeconds\" must be a whole number"},
        {"http://127.0.0.1:1/v1", dir / "no-ca.json", "\"net.extraCaFile\" names \"/nonexistent/ca.pem\""},
        {"http://127.0.0.1:1/v1", dir / "bad-bool.json", "\"update.allowInsecureContent\""},
        {"http://127.0.0.1:1/v1", dir / "missing.json", "missing.json"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"update", "--url", c.url, "--data-dir", dir / "data"};
        if (!c.settings.empty()) args.insert(args.end(), {"--settings", c.settings});
        std::filesystem::remove(dir / "stderr.txt");
        CorvaneProcess child(args, dir / "stderr.txt");
        EXPECT_EQ(child.Wait(10s), 2) << c.url << " " << c.settings;
        EXPECT_THAT(ReadBytes(dir / "stderr.txt"), ::testing::HasSubstr(c.message)) << c.url << " " << c.settings;
    }
    // `corvane run` refuses the same settings problems before it starts anything.
    for (const char* file : {"wrong-kind.json", "fraction.json", "no-ca.json", "bad-bool.json"}) {
        std::filesystem::remove(dir / "stderr.txt");
        CorvaneProcess run({"run", "--data-dir", dir / "run-data", "--settings", dir / file, "--fast", "--frames", "1"},
                           dir / "stderr.txt");
        EXPECT_EQ(run.Wait(10s), 2) << file << ": " << ReadBytes(dir / "stderr.txt");
    }
    // A package that is not a zip would read as one without content: refused.
    WriteBytes(dir / "damaged.apk", "PK\x03\x04 this is no zip archive");
    std::filesystem::remove(dir / "stderr.txt");
    {
        CorvaneProcess child(
            {"update", "--url", "http://127.0.0.1:1/v1", "--data-dir", dir / "data", "--package", dir / "damaged.apk"},
            dir / "stderr.txt");
        EXPECT_EQ(child.Wait(10s), 2);
        EXPECT_THAT(ReadBytes(dir / "stderr.txt"), ::testing::HasSubstr("damaged.apk\" cannot be read"));
    }
    // Plain http off loopback is allowed with the development setting: the run gets as far as
    // the network (and fails there, not on the address).
    std::filesystem::remove(dir / "stderr.txt");
    CorvaneProcess child({"update", "--url", "http://unresolvable.invalid/v1", "--data-dir", dir / "data", "--settings",
                          dir / "insecure.json"},
                         dir / "stderr.txt");
    EXPECT_NE(child.Wait(2s), 2) << ReadBytes(dir / "stderr.txt");
    EXPECT_THAT(ReadBytes(dir / "stderr.txt"), ::testing::Not(::testing::HasSubstr("off loopback")));
}

}  // namespace
}  // namespace testing_support
