// Signed releases end to end: real keys from `corvane keygen`, releases from `corvane pack
// --sign-key`, a real nginx, `corvane update` with update.publicKey. A signed release updates
// exactly; every kind of tampering is refused with its own message and nothing is applied; two
// configured keys let a release signed by either one in; no log holds private key material.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Ed25519.h"
#include "platform/crypto/Md5.h"
#include "platform/io/File.h"
#include "tests/support/Nginx.h"
#include "tests/update/integration/CorvaneProcess.h"
#include "tests/update/verify/ReleaseBench.h"
#include "update/karvo/ContentList.h"
#include "update/karvo/Util.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using engine::io::File;
using ::testing::HasSubstr;

void FlipByte(const fs::path& file, size_t at) {
    std::string bytes = File::ReadAllText(file.string());
    bytes.at(at) ^= 0x01;
    File::WriteAllText(file.string(), bytes);
}

// Makes the server's "_list" agree with a file changed on the server (as someone who controls
// the server would), so only the signed sums can tell.
void RelistFile(const fs::path& server, const std::string& name) {
    auto list = Karvo::ContentList::Parse(File::ReadAllText((server / "_list").string()));
    for (auto& item : list)
        if (item.name == name) {
            const std::string path = (server / name).string();
            item = Karvo::FileItem(name, int64_t(fs::file_size(path)),
                                   Karvo::Util::HashToString(engine::crypto::Md5::HashFile(path)));
        }
    File::WriteAllText((server / "_list").string(), Karvo::ContentList::Format(list));
}

// The Base64 signature of `server`/_sums by the private key in `keyFile`.
std::string SignatureBy(const std::string& keyFile, const fs::path& server) {
    const std::string sums = File::ReadAllText((server / "_sums").string());
    auto sig = engine::crypto::Ed25519::Sign(
        File::ReadAllText(keyFile),
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(sums.data()), sums.size()), keyFile);
    return engine::crypto::Base64::Encode(sig) + "\n";
}

class SignedUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (CorvaneProcess::Binary().empty()) GTEST_SKIP() << "CORVANE_BINARY is not set";
        keyA_ = bench_.Keygen("a.key");
        keyB_ = bench_.Keygen("b.key");
        bench_.WriteSource("1.0.0", 0);
        bench_.Pack("rel1", {"--sign-key", bench_.Path("keys/a.key")});
        bench_.WriteSource("1.0.1", 5);
        bench_.Pack("rel2", {"--sign-key", bench_.Path("keys/a.key")});
        fs::create_directories(bench_.Path("www"));
        nginx_ = std::make_unique<Nginx>(bench_.Path("www"));
    }
    void TearDown() override {
        EXPECT_THAT(bench_.PrivateKeyMaterialInLogs(), ::testing::IsEmpty());
        if (nginx_) {
            EXPECT_EQ(nginx_->errorLog().find("PRIVATE"), std::string::npos);
        }
    }
    // Publishes a copy of a release's server folder as www/NAME; returns its folder.
    fs::path Publish(const std::string& release, const std::string& name) {
        const fs::path to = bench_.Path("www/" + name);
        fs::remove_all(to);
        fs::copy(bench_.Path(release + "/server"), to, fs::copy_options::recursive);
        return to;
    }
    CommandResult UpdateDevice(const std::string& device, const std::string& site, const std::string& settings) {
        return bench_.Update(nginx_->baseUrl() + "/" + site, bench_.Path("devices/" + device),
                             bench_.Path("rel1/game.apk"), settings);
    }
    fs::path Device(const std::string& device) const { return bench_.Path("devices/" + device); }

    ReleaseBench bench_;
    std::string keyA_, keyB_;
    std::unique_ptr<Nginx> nginx_;
};

TEST_F(SignedUpdateTest, ASignedReleaseUpdatesExactlyAndEitherOfTwoKeysLetsItIn) {
    Publish("rel2", "site");
    CommandResult r = UpdateDevice("a", "site", bench_.Settings("a", {keyA_}));
    ASSERT_EQ(r.exit, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("updated"));
    EXPECT_TRUE(ReleaseBench::DeviceHolds(Device("a"), bench_.Path("rel1/server"), bench_.Path("rel2/server")));

    // Rotation: devices carry the new key and the old one; a release signed by either installs.
    const std::string both = bench_.Settings("both", {keyB_, keyA_});
    r = UpdateDevice("old-key", "site", both);
    ASSERT_EQ(r.exit, 0) << r.output;
    EXPECT_TRUE(ReleaseBench::DeviceHolds(Device("old-key"), bench_.Path("rel1/server"), bench_.Path("rel2/server")));
    bench_.WriteSource("1.0.2", 7);
    bench_.Pack("rel3", {"--sign-key", bench_.Path("keys/b.key")});
    Publish("rel3", "site3");
    r = UpdateDevice("new-key", "site3", both);
    ASSERT_EQ(r.exit, 0) << r.output;
    EXPECT_TRUE(ReleaseBench::DeviceHolds(Device("new-key"), bench_.Path("rel1/server"), bench_.Path("rel3/server")));
    // Without update.publicKey nothing is checked: the release installs as before, with one
    // warning that the scripts are not authenticated; with a key there is no such warning.
    r = UpdateDevice("unsigned", "site3", bench_.Settings("none", {}));
    ASSERT_EQ(r.exit, 0) << r.output;
    const std::string warning = "hot-updated scripts are not authenticated";
    ASSERT_NE(r.output.find(warning), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(warning, r.output.find(warning) + 1), std::string::npos) << r.output;
    EXPECT_EQ(UpdateDevice("signed", "site3", both).output.find(warning), std::string::npos);
}

TEST_F(SignedUpdateTest, EveryTamperingIsRefusedWithItsOwnMessageAndNothingIsApplied) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& server)> tamper;
        const char* says;
    };
    const std::string keyB = bench_.Path("keys/b.key");
    const std::vector<Case> cases = {
        {"a flipped byte in a file, its list entry made to match",
         [](const fs::path& s) {
             FlipByte(s / "b1", 200);
             RelistFile(s, "b1");
         },
         "signed release: the downloaded b1 has SHA-256"},
        {"a flipped byte in _sums", [](const fs::path& s) { FlipByte(s / "_sums", 40); },
         "signed release: _sums.sig does not verify _sums"},
        // A bit of the signature itself (flipping a bit of its Base64 text can make it no Base64).
        {"a flipped byte in _sums.sig",
         [](const fs::path& s) {
             std::string text = File::ReadAllText((s / "_sums.sig").string());
             auto sig = engine::crypto::Base64::Decode(text.substr(0, text.size() - 1));
             sig.at(5) ^= 0x01;
             File::WriteAllText((s / "_sums.sig").string(), engine::crypto::Base64::Encode(sig) + "\n");
         },
         "signed release: _sums.sig does not verify _sums"},
        {"a _list naming an extra file",
         [](const fs::path& s) {
             File::WriteAllText((s / "extra").string(), "print('not signed')");
             File::WriteAllText((s / "_list").string(),
                                File::ReadAllText((s / "_list").string()) + "extra/19/" +
                                    Karvo::Util::HashToString(engine::crypto::Md5::Hash("print('not signed')")) +
                                    "\r\n");
         },
         "signed release: _list names extra, which the signed _sums does not"},
        {"a signature by another key",
         [keyB](const fs::path& s) { File::WriteAllText((s / "_sums.sig").string(), SignatureBy(keyB, s)); },
         "with any of the 1 keys in update.publicKey"},
        {"no signature at all", [](const fs::path& s) { fs::remove(s / "_sums.sig"); }, "cannot fetch"},
    };
    const std::string settings = bench_.Settings("a", {keyA_});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string site = "t" + std::to_string(++n);
        c.tamper(Publish("rel2", site));
        CommandResult r = UpdateDevice(site, site, settings);
        EXPECT_NE(r.exit, 0);
        EXPECT_THAT(r.output, HasSubstr(c.says));
        EXPECT_THAT(r.output, ::testing::Not(HasSubstr("updated:")));
        // Nothing applied: the device has no overlay content, only its package.
        EXPECT_TRUE(ReleaseBench::Snapshot(Device(site) / "download").empty()) << r.output;
    }
}

TEST_F(SignedUpdateTest, AnOlderSignedReleaseIsRefusedAfterANewerOneWasInstalled) {
    Publish("rel2", "site");
    const std::string settings = bench_.Settings("a", {keyA_});
    ASSERT_EQ(UpdateDevice("d", "site", settings).exit, 0);
    const auto before = ReleaseBench::Snapshot(Device("d") / "download");
    // An edge or a mirror replays the earlier signed release.
    Publish("rel1", "old");
    CommandResult r = UpdateDevice("d", "old", settings);
    EXPECT_EQ(r.exit, 1) << r.output;
    EXPECT_THAT(r.output,
                HasSubstr("signed release: the signed version 1.0.0 is older than the content version 1.0.1"));
    EXPECT_EQ(ReleaseBench::Snapshot(Device("d") / "download"), before);
}

}  // namespace
}  // namespace testing_support
