// The checks of a signed release over texts, with real keys made at test time: what verifies,
// and each refusal with its own message (signature, list, sizes, count, version, a file's hash).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Ed25519.h"
#include "update/verify/SignedRelease.h"

using engine::crypto::Base64;
using engine::crypto::Ed25519;
using Karvo::FileItem;
using KarvoSDK::ContentSums;
using KarvoSDK::SignedRelease;
using KarvoSDK::VerificationError;

namespace {

// 64 characters, the length of a SHA-256 in hex. The two differ so that a hash given for the wrong
// file is noticed.
const std::string kShaUi(64, 'a');
const std::string kShaCfg(64, 'b');

// Returns the signature in the form Verify takes it: one Base64 line ending in a newline.
std::string Sign(const Ed25519::KeyPair& key, const std::string& text) {
    auto sig = Ed25519::Sign(key.privatePem,
                             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), "k");
    return Base64::Encode(sig) + "\n";
}

// A consistent release that each test starts from: sums_ and list_ agree on names, sizes and
// count, and only key_ is trusted by keys_. Member order matters, since keys_ is initialised from
// key_.
class SignedReleaseTest : public ::testing::Test {
protected:
    Ed25519::KeyPair key_ = Ed25519::Generate();
    Ed25519::KeyPair other_ = Ed25519::Generate();
    std::string sums_ = "corvane-sums/1/1.2.0\nui/10/" + kShaUi + "\ncfg/3/" + kShaCfg + "\n";
    std::vector<FileItem> list_ = {{"ui", 10, std::string(32, '1')}, {"cfg", 3, std::string(32, '2')}};
    std::vector<Ed25519::PublicKey> keys_ = {key_.publicKey};
};

TEST_F(SignedReleaseTest, ASignedReleaseMatchingItsListVerifies) {
    ContentSums sums = SignedRelease::Verify(keys_, sums_, Sign(key_, sums_), list_, "1.1.9");
    EXPECT_EQ(sums.version, "1.2.0");
    EXPECT_EQ(sums.entries.size(), 2u);
    // CheckFile returns a description of the problem, so an empty result means the hash matches.
    EXPECT_FALSE(SignedRelease::CheckFile(sums, "ui", kShaUi));
    // The same version again (a repeated run) and a device without a version yet.
    EXPECT_NO_THROW(SignedRelease::Verify(keys_, sums_, Sign(key_, sums_), list_, "1.2.0"));
    EXPECT_NO_THROW(SignedRelease::Verify(keys_, sums_, Sign(key_, sums_), list_, ""));
}

TEST_F(SignedReleaseTest, EitherOfTwoKeysVerifiesForRotation) {
    std::vector<Ed25519::PublicKey> both = {other_.publicKey, key_.publicKey};
    // The signing key is second in the list here, so a mismatch with the first key must not end
    // the search.
    EXPECT_NO_THROW(SignedRelease::Verify(both, sums_, Sign(key_, sums_), list_, ""));
    EXPECT_NO_THROW(SignedRelease::Verify(both, sums_, Sign(other_, sums_), list_, ""));
}

// Each case alters one part of an otherwise valid release and expects the message for that part.
TEST_F(SignedReleaseTest, EveryRefusalNamesWhatFailed) {
    struct Case {
        const char* what;
        std::function<void(std::string& sums, std::string& sig, std::vector<FileItem>& list, std::string& version)>
            change;
        const char* says;
    };
    // Byte 20 of _sums is the newline after the version, yet the signature message is expected, so
    // the signature is checked before the text is parsed. The edit to _sums.sig stays within the
    // Base64 alphabet, so it reaches verification. In the version case 1.10.0 must count as newer
    // than 1.2.0, which a plain text comparison would get wrong.
    const std::vector<Case> cases = {
        {"a flipped byte in _sums", [](auto& s, auto&, auto&, auto&) { s[20] ^= 1; },
         "_sums.sig does not verify _sums"},
        {"a flipped byte in _sums.sig", [](auto&, auto& g, auto&, auto&) { g[10] = g[10] == 'A' ? 'B' : 'A'; },
         "_sums.sig does not verify _sums"},
        {"_sums.sig that is not Base64", [](auto&, auto& g, auto&, auto&) { g = "%%%\n"; }, "not one Base64 line"},
        {"a signature by another key", [this](auto& s, auto& g, auto&, auto&) { g = Sign(other_, s); },
         "with any of the 1 keys in update.publicKey"},
        {"_list naming an extra file",
         [](auto&, auto&, auto& l, auto&) {
             // This also makes the count 3 against 2, but the refusal must name the extra file and
             // not the count.
             l.push_back({"evil", 5, std::string(32, '3')});
         },
         "_list names evil, which the signed _sums does not"},
        {"_list with another size", [](auto&, auto&, auto& l, auto&) { l[0].size = 11; },
         "_list gives ui 11 bytes, the signed _sums 10"},
        {"_list with fewer files", [](auto&, auto&, auto& l, auto&) { l.pop_back(); },
         "_list names 1 files, the signed _sums 2"},
        {"an older signed version", [](auto&, auto&, auto&, auto& v) { v = "1.10.0"; },
         "the signed version 1.2.0 is older than the content version 1.10.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The signature is made over the unaltered sums before the change runs, so a case that
        // edits the sums leaves it stale. Version 1.0.0 is below the signed 1.2.0, which keeps the
        // version check quiet in the other cases.
        std::string sums = sums_, sig = Sign(key_, sums_), version = "1.0.0";
        std::vector<FileItem> list = list_;
        c.change(sums, sig, list, version);
        try {
            SignedRelease::Verify(keys_, sums, sig, list, version);
            ADD_FAILURE() << "verified";
        } catch (const VerificationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // rfind from position 0 tests for a prefix.
            EXPECT_EQ(std::string(e.what()).rfind("signed release: ", 0), 0u) << e.what();
        }
    }
    // A signed _sums that does not parse is refused after its signature checked out.
    const std::string bad = "corvane-sums/1/1.2.0\nui/10/short\n";
    // The signature over this text is valid, so the refusal has to come from the content.
    EXPECT_THROW(SignedRelease::Verify(keys_, bad, Sign(key_, bad), list_, ""), VerificationError);
}

TEST_F(SignedReleaseTest, ADownloadedFileMustHaveItsSignedHash) {
    ContentSums sums = SignedRelease::Verify(keys_, sums_, Sign(key_, sums_), list_, "");
    // Gives ui the hash that is signed for cfg.
    auto problem = SignedRelease::CheckFile(sums, "ui", kShaCfg);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("the downloaded ui has SHA-256 " + kShaCfg), std::string::npos) << *problem;
    // A name missing from the sums is a problem too, even with a hash that is signed for another
    // file.
    EXPECT_TRUE(SignedRelease::CheckFile(sums, "other", kShaUi));
}

TEST(SignedReleaseKeys, PublicKeysAreOneBase64LineOf32BytesEach) {
    auto pair = Ed25519::Generate();
    // The newline at the end of a key file's line is accepted.
    auto keys = SignedRelease::ParsePublicKeys({Base64::Encode(pair.publicKey) + "\n"});
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], pair.publicKey);
    // The second value is valid Base64 but decodes to 31 bytes, one short of a key. Both stand
    // behind a good key, so the message must count from one and say key 2.
    for (const std::string& bad : {std::string("not base64!"), Base64::Encode(std::string(31, 'x'))}) {
        try {
            SignedRelease::ParsePublicKeys({Base64::Encode(pair.publicKey), bad});
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("\"update.publicKey\" key 2"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
