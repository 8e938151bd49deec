// Content over https from a server whose certificate comes from a private CA: trusted through
// "net.extraCaFile" by `corvane update` and by a hot-updating `corvane run`, refused without it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificates.h"
#include "tests/update/integration/ContentSet.h"
#include "tests/update/integration/CorvaneProcess.h"

namespace testing_support {
namespace {

using namespace std::chrono_literals;

// Gives each test an nginx that speaks https with a certificate from a private CA, and two
// settings files that differ only in whether they name that CA. A test runs the same command with
// each file, so a different outcome can only come from the trust setting. The content goes into
// www after nginx has started.
class TlsContentTest : public ::testing::Test {
public:
    // A skip or a failed ASSERT here keeps the test body from running, so the tests use nginx
    // without a null check.
    void SetUp() override {
        if (CorvaneProcess::Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
        ASSERT_TRUE(MakeCaAndServer(certs, "content"));
        std::filesystem::create_directories(dir / "www");
        nginx =
            std::make_unique<Nginx>(NginxOptions{dir / "www", certs / "content.pem", certs / "content.key", {}, {}});
        // Failures come fast: a refused certificate is refused again at once.
        const std::string net = R"("net": {"retryDelaySeconds": 0, "retryDelayMaxSeconds": 0)";
        // The text in net leaves its object open: this file adds one more key before the two
        // closing braces, the untrusted one closes it straight away.
        WriteBytes(dir / "trusted.json", "{" + net + R"(, "extraCaFile": ")" + certs / "content-ca.pem" + "\"}}");
        WriteBytes(dir / "untrusted.json", "{" + net + "}}");
    }
    TempDir dir;
    TempDir certs;
    // Created in SetUp because the certificate files must exist first. Declared last, so it is
    // destroyed before the directories it serves from.
    std::unique_ptr<Nginx> nginx;
};

// Both runs share one data directory, so the refused run must also leave nothing that hinders the
// trusted one.
TEST_F(TlsContentTest, UpdateTrustsAPrivateCaOnlyThroughTheSetting) {
    const ContentVersion files = MakeVersion(1, 6, 200000);
    WriteVersion(dir / "www/v1", files);
    const std::string url = nginx->baseUrl() + "/v1";
    // rfind with position 0 matches only at the start. Over plain http the refusal below would
    // have no certificate to refuse.
    ASSERT_EQ(url.rfind("https://", 0), 0u);
    {
        CorvaneProcess child({"update", "--url", url, "--data-dir", dir / "data", "--settings", dir / "untrusted.json"},
                             dir / "refused.txt");
        EXPECT_EQ(child.Wait(60s), 3);
        EXPECT_THAT(ReadBytes(dir / "refused.txt"), ::testing::HasSubstr("SSL"));
        EXPECT_FALSE(std::filesystem::exists(dir / "data/download/_list"));
    }
    CorvaneProcess child({"update", "--url", url, "--data-dir", dir / "data", "--settings", dir / "trusted.json"},
                         dir / "stderr.txt");
    ASSERT_EQ(child.Wait(60s), 0) << ReadBytes(dir / "stderr.txt");
    EXPECT_TRUE(HoldsExactly(dir / "data/download", files));
}

// A package built by `corvane pack` whose scripts the server replaces: the hot update's version
// check and download both go over https.
TEST_F(TlsContentTest, AHotUpdatingRunTrustsAPrivateCaOnlyThroughTheSetting) {
    const std::string src = dir / "src";
    WriteBytes(src + "/pack.json", R"({"buildConfig": "Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt", "lua": "Lua",
                                     "bundles": [{"name": "common", "assets": ["Assets/AppRes"]}]})");
    WriteBytes(src + "/Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt", R"({"appVer": "1.0.0", "resVer": "1"})");
    WriteBytes(src + "/settings.json", R"({"secrets": {"scriptArchivePassword": "tls-test"}})");
    WriteBytes(src + "/Lua/Logic/Game.lua", "Game = {}\nfunction Game.OnInitOK() end\n");
    // Only the line printed by Main.lua differs between the two packages, so the output of a run
    // tells which scripts it executed.
    auto pack = [&](const std::string& version, const std::string& out) {
        WriteBytes(src + "/Lua/Main.lua", "function Main() print('scripts " + version + "') end\n");
        const std::string command = CorvaneProcess::Binary() + " pack " + src + " -o " + out + " --settings " + src +
                                    "/settings.json -q >" + dir / "pack.log" + " 2>&1";
        return std::system(command.c_str()) == 0;
    };
    ASSERT_TRUE(pack("v1", dir / "v1")) << ReadBytes(dir / "pack.log");
    ASSERT_TRUE(pack("v2", dir / "v2")) << ReadBytes(dir / "pack.log");
    // Only the server half of v2 is published. The runs below start from the v1 package, so
    // "scripts v2" can only come from a download.
    std::filesystem::copy(dir / "v2/server", dir / "www/content", std::filesystem::copy_options::recursive);
    WriteBytes(dir / "www/VersionsCheck/Android",
               R"({"parentVersion": "1", "currentVersion": "2", "needUpdates": true, "url": ")" + nginx->baseUrl() +
                   "/content\"}");

    for (const std::string trust : {"untrusted", "trusted"}) {
        SCOPED_TRACE(trust);
        std::string settings = ReadBytes(dir / (trust + ".json"));
        // Position 1 is just behind the opening brace, so the new keys land before "net" and need
        // the trailing comma. The password is the one the packages were built with.
        settings.insert(1, R"("secrets": {"scriptArchivePassword": "tls-test"}, "update": {"useHotUpdate": true,
                            "versionCheckUrl": ")" +
                               nginx->baseUrl() + "\"}, ");
        WriteBytes(dir / (trust + "-run.json"), settings);
        // Each round has its own data directory, so the trusted one cannot build on what the
        // untrusted one left.
        ChildProcess host({CorvaneProcess::Binary(), "run", "--package", dir / "v1/game.apk", "--data-dir",
                           dir / ("data-" + trust), "--settings", dir / (trust + "-run.json"), "--fast", "--frames",
                           "2000000", "--consent", "accept"});
        // The prefix matches v1 and v2 alike, so neither round waits for a line that never comes.
        // The version is checked afterwards.
        host.ReadUntil("scripts v");
        host.Send("quit\n");
        host.CloseInput();
        host.ReadToEnd();
        // Unlike `corvane update`, which exits with 3, a run survives the refused certificate and
        // ends normally.
        EXPECT_EQ(host.Wait(), 0) << host.transcript;
        if (trust == "trusted") {
            EXPECT_THAT(host.transcript, ::testing::HasSubstr("scripts v2"));
        } else {
            // The device starts with the scripts it has, and says why it did not update.
            EXPECT_THAT(host.transcript, ::testing::HasSubstr("scripts v1"));
            EXPECT_THAT(host.transcript, ::testing::HasSubstr("SSL"));
        }
    }
    // 206 is the answer to a range request, so the archive was fetched in ranges.
    EXPECT_THAT(nginx->accessLog(), ::testing::HasSubstr("GET /content/_wyp.zip 206"));
}

}  // namespace
}  // namespace testing_support
