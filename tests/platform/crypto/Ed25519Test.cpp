// Ed25519 against RFC 8032's first test vector (signing is deterministic), round trips with a
// fresh pair, and refusals: a changed message, a changed signature, another key, bad PEM text.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Ed25519.h"

using engine::crypto::Base64;
using engine::crypto::Ed25519;

namespace {

std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// RFC 8032, 7.1, TEST 1: the secret key wrapped as PKCS#8 (DER prefix, then the 32 bytes).
std::string Rfc8032Test1Pem() {
    auto der = FromHex(
        "302e020100300506032b657004220420"
        "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    return "-----BEGIN PRIVATE KEY-----\n" + Base64::Encode(der) + "\n-----END PRIVATE KEY-----\n";
}

TEST(Ed25519Test, SignsAndVerifiesRfc8032TestVector1) {
    const std::string pem = Rfc8032Test1Pem();
    auto pub = Ed25519::PublicKeyOf(pem, "rfc.key");
    EXPECT_EQ(std::vector<uint8_t>(pub.begin(), pub.end()),
              FromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"));
    auto sig = Ed25519::Sign(pem, {}, "rfc.key");
    EXPECT_EQ(sig, FromHex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bac"
                           "c61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"));
    EXPECT_TRUE(Ed25519::Verify(pub, {}, sig));
}

TEST(Ed25519Test, FreshPairRoundTripsAndEveryChangeIsRefused) {
    auto pair = Ed25519::Generate();
    EXPECT_EQ(pair.privatePem.rfind("-----BEGIN PRIVATE KEY-----", 0), 0u);
    EXPECT_EQ(Ed25519::PublicKeyOf(pair.privatePem, "k"), pair.publicKey);
    const std::string text = "sums/1/1.0.0\nui/10/abc\n";
    std::vector<uint8_t> message(text.begin(), text.end());
    auto sig = Ed25519::Sign(pair.privatePem, message, "k");
    ASSERT_TRUE(Ed25519::Verify(pair.publicKey, message, sig));

    auto changedMessage = message;
    changedMessage[5] ^= 1;
    EXPECT_FALSE(Ed25519::Verify(pair.publicKey, changedMessage, sig));
    auto changedSig = sig;
    changedSig[63] ^= 0x80;
    EXPECT_FALSE(Ed25519::Verify(pair.publicKey, message, changedSig));
    EXPECT_FALSE(Ed25519::Verify(pair.publicKey, message, std::vector<uint8_t>(sig.begin(), sig.end() - 1)));
    EXPECT_FALSE(Ed25519::Verify(Ed25519::Generate().publicKey, message, sig));
}

TEST(Ed25519Test, TextThatIsNotAnEd25519KeyIsNamedWithoutItsBytes) {
    const std::string secretLooking = "-----BEGIN PRIVATE KEY-----\nc2VjcmV0LWJ5dGVz\n-----END PRIVATE KEY-----\n";
    for (const std::string& text : {std::string("not a key"), secretLooking}) {
        try {
            Ed25519::Sign(text, {}, "release.key");
            ADD_FAILURE() << "signed";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("release.key"), std::string::npos);
            EXPECT_EQ(std::string(e.what()).find("c2VjcmV0"), std::string::npos);
        }
    }
}

}  // namespace
