// The phone's update driver in hot-update mode with "update.publicKey": a release signed with a
// key made at test time updates the scripts; the same release with its archive changed on the
// server (its list entry made to match) is refused and the device starts with its packaged
// scripts. Real update manager, transport, storage and zips against `corvane serve`'s server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Ed25519.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Sha256.h"
#include "platform/io/File.h"
#include "tests/tools/ServedUpdateDriverTest.h"
#include "update/karvo/ContentList.h"
#include "update/karvo/Util.h"
#include "update/verify/ContentSums.h"

using namespace testing_support;
using engine::crypto::Ed25519;
using engine::io::File;

namespace {

std::string Hex(std::span<const uint8_t> d) { return Karvo::Util::HashToString(d); }

class SignedHotUpdateTest : public ServedUpdateDriverTest {
protected:
    SignedHotUpdateTest() {
        // The installed package holds scripts "v1".
        WritePackage({{"Main.lua", "-- v1"}});
        // The server: scripts "v2", listed and signed as corvane pack --sign-key does.
        WriteArchive(dir / "site/_wyp.zip", {{"Main.lua", "-- v2"}, {"Logic/Game.lua", "-- game v2"}});
        Publish();
        Serve();
        updateSettings.publicKeys = {engine::crypto::Base64::Encode(key.publicKey)};
    }
    // "_list", "_sums" (content version 3) and "_sums.sig" for the archive as it is now.
    void Publish() {
        const std::string file = dir / "site/_wyp.zip";
        const auto bytes = File::ReadAllBytes(file);
        dir.Write("site/_list", Karvo::ContentList::Format(
                                    {{"_wyp.zip", int64_t(bytes.size()), Hex(engine::crypto::Md5::Hash(bytes))}}));
        KarvoSDK::ContentSums sums;
        sums.version = "3";
        sums.entries = {{"_wyp.zip", int64_t(bytes.size()), Hex(engine::crypto::Sha256::Hash(bytes))}};
        const std::string text = KarvoSDK::ContentSums::Format(sums);
        dir.Write("site/_sums", text);
        const auto sig = Ed25519::Sign(
            key.privatePem, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            "test key");
        dir.Write("site/_sums.sig", engine::crypto::Base64::Encode(sig) + "\n");
    }

    Ed25519::KeyPair key = Ed25519::Generate();
};

}  // namespace

TEST_F(SignedHotUpdateTest, ASignedReleaseUpdatesTheScripts) {
    StartEngine();
    AttachDriver();
    RunUntilExit();
    ASSERT_EQ(exits, 1);
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- v2");
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Logic/Game.lua"), "-- game v2");
    EXPECT_EQ(Count("signed release"), 0u);
}

TEST_F(SignedHotUpdateTest, AnArchiveChangedAfterSigningIsRefusedAndThePackagedScriptsRun) {
    // Someone with the server's keys swaps the archive and fixes "_list"; "_sums" stays signed.
    WriteArchive(dir / "site/_wyp.zip", {{"Main.lua", "os.execute('evil')"}});
    const std::string sums = dir.Read("site/_sums"), sig = dir.Read("site/_sums.sig");
    Publish();
    dir.Write("site/_sums", sums);
    dir.Write("site/_sums.sig", sig);
    StartEngine();
    AttachDriver();
    RunUntilExit();
    ASSERT_EQ(exits, 1);
    EXPECT_GE(Count("signed release: _list gives _wyp.zip"), 1u);
    EXPECT_EQ(dir.Read("data/LuaScripts/lua/Main.lua"), "-- v1");
    EXPECT_FALSE(Exists(dir / "data/download/_wyp.zip"));
}
