// A real caching edge (nginx with proxy_cache and the slice module) in front of a real nginx
// origin, warmed with one release; then the origin changes 30 files in place. Through the warm
// edge `corvane update` never ends "updated" with old bytes: it fails naming the file and the
// sizes, signed or not, and the device keeps its content. The next release in a versioned
// folder comes through the same edge exactly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Nginx.h"
#include "tests/update/integration/CorvaneProcess.h"
#include "tests/update/verify/ReleaseBench.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class CachingEdgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (CorvaneProcess::Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
        key_ = bench_.Keygen("release.key");
        const std::string sign = bench_.Path("keys/release.key");
        bench_.WriteSource("1.0.0", 0);
        bench_.Pack("rel1", {"--sign-key", sign});
        bench_.WriteSource("1.0.10", 30);
        bench_.Pack("rel2", {"--sign-key", sign});
        bench_.Pack("versions", {"--sign-key", sign, "--versioned"});
        fs::create_directories(bench_.Path("www"));
        fs::copy(bench_.Path("rel1/server"), bench_.Path("www/game"), fs::copy_options::recursive);
        origin_ = std::make_unique<Nginx>(bench_.Path("www"));
        edge_ = std::make_unique<Nginx>(Nginx::CachingEdge(origin_->baseUrl()));
    }
    void TearDown() override { EXPECT_THAT(bench_.PrivateKeyMaterialInLogs(), ::testing::IsEmpty()); }

    CommandResult Update(const std::string& device, const std::string& path, const std::string& package,
                         const std::string& settings, const std::string& concurrency = "4") {
        return bench_.Update(edge_->baseUrl() + path, bench_.Path("devices/" + device), package, settings,
                             {"--concurrency", concurrency});
    }

    ReleaseBench bench_;
    std::string key_;
    std::unique_ptr<Nginx> origin_;
    std::unique_ptr<Nginx> edge_;
};

TEST_F(CachingEdgeTest, AStaleEdgeNeverEndsUpdatedWithOldBytesAndAVersionedFolderComesThroughExactly) {
    // A device with an empty package pulls every file of release 1 through the edge: warm.
    CommandResult warm = Update("warm", "/game", "", "");
    ASSERT_EQ(warm.exit, 0) << warm.output;
    ASSERT_THAT(edge_->accessLog(), HasSubstr("GET /game/b0 206"));

    // The origin replaces 30 files in place (and the build configuration); the edge keeps its
    // copies of them.
    for (auto& f : fs::directory_iterator(bench_.Path("rel2/server")))
        fs::copy_file(f.path(), bench_.Path("www/game") / f.path().filename(), fs::copy_options::overwrite_existing);

    const std::string package = bench_.Path("rel1/game.apk");
    const std::string signedSettings = bench_.Settings("signed", {key_});
    for (const std::string& settings : {bench_.Settings("plain", {}), signedSettings}) {
        for (const char* concurrency : {"1", "4"}) {
            const std::string device = std::string(settings == signedSettings ? "signed-" : "plain-") + concurrency;
            SCOPED_TRACE(device);
            CommandResult r = Update(device, "/game", package, settings, concurrency);
            EXPECT_NE(r.exit, 0) << r.output;
            EXPECT_THAT(r.output, Not(HasSubstr("updated:")));
            // The first changed file grew (its content version is one digit longer): the edge's
            // copy has the old size, and the message names the file and both sizes.
            EXPECT_THAT(r.output, HasSubstr("does not match its list"));
            EXPECT_THAT(r.output,
                        ::testing::ContainsRegex("the server's copy of common has [0-9]+ bytes, the list says [0-9]+"));
            // Nothing applied: no overlay content; the device starts with its package.
            EXPECT_TRUE(ReleaseBench::Snapshot(bench_.Path("devices/" + device + "/download")).empty());
        }
    }

    // The same edge, the release at its own address: every byte new.
    fs::copy(bench_.Path("versions/server/1.0.10"), bench_.Path("www/game/1.0.10"), fs::copy_options::recursive);
    CommandResult r = Update("versioned", "/game/1.0.10", package, signedSettings);
    ASSERT_EQ(r.exit, 0) << r.output;
    EXPECT_TRUE(ReleaseBench::DeviceHolds(bench_.Path("devices/versioned"), bench_.Path("rel1/server"),
                                          bench_.Path("versions/server/1.0.10")));
}

}  // namespace
}  // namespace testing_support
