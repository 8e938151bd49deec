// corvane keygen and the signed, versioned pack through the real binary: the key files, a
// "_sums" that describes exactly the files of "_list" and verifies with the public key, what is
// refused (an existing key, a key inside the source), and release folders side by side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Ed25519.h"
#include "platform/crypto/Sha256.h"
#include "platform/io/File.h"
#include "platform/zip/ZipReader.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "update/karvo/ContentList.h"
#include "update/karvo/Util.h"
#include "update/verify/ContentSums.h"

namespace fs = std::filesystem;
using engine::crypto::Ed25519;
using engine::io::File;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const char* Binary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "corvane";
}

fs::path DemoSource() { return fs::path(Binary()).parent_path().parent_path() / "examples" / "demo"; }

struct CliRun {
    int exit = -1;
    std::string output;
};

CliRun Corvane(std::vector<std::string> args) {
    args.insert(args.begin(), Binary());
    testing_support::ChildProcess child(args);
    child.CloseInput();
    child.ReadToEnd();
    return {child.Wait(), child.transcript};
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

Ed25519::PublicKey ReadPublicKey(const std::string& file) {
    std::string line = File::ReadAllText(file);
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    auto raw = engine::crypto::Base64::Decode(line);
    Ed25519::PublicKey key{};
    EXPECT_EQ(raw.size(), key.size());
    std::copy_n(raw.begin(), std::min(raw.size(), key.size()), key.begin());
    return key;
}

class SignedPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(DemoSource(), dir_ / "src", fs::copy_options::recursive);
        CliRun keygen = Corvane({"keygen", "-o", dir_ / "keys/release.key"});
        ASSERT_EQ(keygen.exit, 0) << keygen.output;
        keygenOutput_ = keygen.output;
    }
    CliRun Pack(std::vector<std::string> extra, const std::string& out = "out") {
        std::vector<std::string> args = {
            "pack", dir_ / "src", "-o", dir_ / out, "--settings", dir_ / "src/settings.json", "-q"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Corvane(args);
    }
    void SetVersion(const std::string& version) {
        File::WriteAllText(dir_ / "src/Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt",
                           "{ \"appVer\": \"1.0.0\", \"resVer\": \"" + version + "\" }");
    }

    testing_support::TempDir dir_;
    std::string keygenOutput_;
};

TEST_F(SignedPackTest, KeygenWritesAPrivatePemForItsOwnerAndAOneLinePublicKeyAndNeverReplacesThem) {
    const std::string pem = File::ReadAllText(dir_ / "keys/release.key");
    EXPECT_EQ(pem.rfind("-----BEGIN PRIVATE KEY-----\n", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "keys/release.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const Ed25519::PublicKey pub = ReadPublicKey(dir_ / "keys/release.key.pub");
    EXPECT_EQ(Ed25519::PublicKeyOf(pem, "release.key"), pub);
    // The output names the files and shows the public key, never the private one.
    EXPECT_THAT(keygenOutput_, HasSubstr(File::ReadAllText(dir_ / "keys/release.key.pub")));
    EXPECT_THAT(keygenOutput_, Not(HasSubstr("PRIVATE KEY")));
    EXPECT_THAT(keygenOutput_, Not(HasSubstr(pem.substr(28, 40))));

    CliRun again = Corvane({"keygen", "-o", dir_ / "keys/release.key"});
    EXPECT_EQ(again.exit, 1);
    EXPECT_THAT(again.output, HasSubstr("release.key"));
    EXPECT_EQ(File::ReadAllText(dir_ / "keys/release.key"), pem);
}

TEST_F(SignedPackTest, SignedPackDescribesEveryListedFileAndVerifiesWithThePublicKey) {
    CliRun pack = Pack({"--sign-key", dir_ / "keys/release.key"});
    ASSERT_EQ(pack.exit, 0) << pack.output;
    const fs::path server = dir_.path() / "out/server";
    const std::string text = File::ReadAllText((server / "_sums").string());
    const auto sums = KarvoSDK::ContentSums::Parse(text);
    EXPECT_EQ(sums.version, "1.0.0");
    // The same files as "_list", in its order, with their sizes and SHA-256.
    const auto list = Karvo::ContentList::Parse(File::ReadAllText((server / "_list").string()));
    ASSERT_EQ(sums.entries.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(sums.entries[i].name, list[i].name);
        EXPECT_EQ(sums.entries[i].size, list[i].size);
        auto bytes = File::ReadAllBytes((server / list[i].name).string());
        EXPECT_EQ(sums.entries[i].sha256, Karvo::Util::HashToString(engine::crypto::Sha256::Hash(bytes)));
    }
    // "_sums.sig": the signature over the exact bytes, one Base64 line.
    std::string sig = File::ReadAllText((server / "_sums.sig").string());
    ASSERT_EQ(sig.back(), '\n');
    sig.pop_back();
    const auto pub = ReadPublicKey(dir_ / "keys/release.key.pub");
    EXPECT_TRUE(Ed25519::Verify(pub, Bytes(text), engine::crypto::Base64::Decode(sig)));
    // Neither is a content file: not in "_list", not in the package; the key is in neither.
    engine::zip::ZipReader package(dir_ / "out/game.apk");
    for (auto& e : package.entries()) EXPECT_THAT(e.name, Not(HasSubstr("_sums"))) << e.name;
    for (auto& item : list) EXPECT_THAT(item.name, Not(HasSubstr("_sums")));

    // Unsigned packs stay as they were.
    ASSERT_EQ(Pack({}, "plain").exit, 0);
    EXPECT_FALSE(fs::exists(dir_.path() / "plain/server/_sums"));
    EXPECT_FALSE(fs::exists(dir_.path() / "plain/server/_sums.sig"));
}

TEST_F(SignedPackTest, KeyInsideTheSourceOrMissingIsRefusedAndNothingIsWritten) {
    fs::copy(dir_ / "keys/release.key", dir_ / "src/Assets/release.key");
    for (const std::string& key : {dir_ / "src/Assets/release.key", dir_ / "keys/none.key"}) {
        SCOPED_TRACE(key);
        CliRun pack = Pack({"--sign-key", key});
        EXPECT_EQ(pack.exit, 2);  // a usage error: the flag names a key that cannot be used
        EXPECT_THAT(pack.output, HasSubstr(key));
        EXPECT_FALSE(fs::exists(dir_.path() / "out"));
    }
}

TEST_F(SignedPackTest, VersionedReleasesLiveSideBySideUnderTheirContentVersion) {
    ASSERT_EQ(Pack({"--versioned", "--sign-key", dir_ / "keys/release.key"}).exit, 0);
    SetVersion("1.0.1");
    ASSERT_EQ(Pack({"--versioned", "--sign-key", dir_ / "keys/release.key"}).exit, 0);
    for (const char* version : {"1.0.0", "1.0.1"}) {
        const fs::path release = dir_.path() / "out/server" / version;
        EXPECT_TRUE(fs::exists(release / "_list")) << version;
        EXPECT_EQ(KarvoSDK::ContentSums::Parse(File::ReadAllText((release / "_sums").string())).version, version);
    }
    EXPECT_FALSE(fs::exists(dir_.path() / "out/server/_list"));
    // A version that cannot name a folder is refused.
    SetVersion("../up");
    CliRun bad = Pack({"--versioned"});
    EXPECT_EQ(bad.exit, 1);
    EXPECT_THAT(bad.output, HasSubstr("../up"));
}

}  // namespace
