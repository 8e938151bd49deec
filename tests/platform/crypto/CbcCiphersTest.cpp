// AES-256-CBC and DES-CBC against vectors made with the openssl command line
// (openssl enc -aes-256-cbc / -des-cbc -K <key> -iv <iv>, PKCS#7 padding).
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/crypto/AesCbc.h"
#include "platform/crypto/DesCbc.h"

using engine::crypto::AesCbc;
using engine::crypto::DesCbc;

namespace {

std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

const std::string kFox = "The quick brown fox jumps over the lazy dog";

TEST(AesCbc, MatchesOpensslAndRoundTrips) {
    AesCbc aes(Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"),
               Hex("0f0e0d0c0b0a09080706050403020100"));
    auto expected =
        Hex("925c81ee81fae7d66040fade898963245afeab7af7697a0762fe3f72ebfe8a35"
            "7f559f086177f447d1b11bd60d670c35");
    EXPECT_EQ(aes.Encrypt(Bytes(kFox)), expected);
    EXPECT_EQ(aes.Decrypt(expected), Bytes(kFox));
    // Exactly one block of padding for the empty input, and for an input of a whole block.
    EXPECT_EQ(aes.Encrypt({}).size(), 16u);
    EXPECT_EQ(aes.Encrypt(std::vector<uint8_t>(16, 'a')).size(), 32u);
    EXPECT_TRUE(aes.Decrypt(aes.Encrypt({})).empty());
}

TEST(DesCbc, MatchesOpensslAndRoundTrips) {
    DesCbc des(Hex("133457799bbcdff1"), Hex("0102030405060708"));
    auto expected =
        Hex("28683a69bdcea74df079dd217ea99086886dfa081331a88ac57d8040ba570dfe"
            "2658b88add9cc177c7a68ff65c1c6ce3");
    EXPECT_EQ(des.Encrypt(Bytes(kFox)), expected);
    EXPECT_EQ(des.Decrypt(expected), Bytes(kFox));
    EXPECT_EQ(des.Encrypt({}).size(), 8u);
    EXPECT_TRUE(des.Decrypt(des.Encrypt({})).empty());
}

TEST(CbcCiphers, RejectBadSizesAndBadCiphertext) {
    auto key32 = std::vector<uint8_t>(32, 1), iv16 = std::vector<uint8_t>(16, 0);
    EXPECT_THROW(AesCbc(std::vector<uint8_t>(16, 1), iv16), std::invalid_argument);
    EXPECT_THROW(AesCbc(key32, std::vector<uint8_t>(8, 0)), std::invalid_argument);
    EXPECT_THROW(DesCbc(std::vector<uint8_t>(7, 1), std::vector<uint8_t>(8, 0)), std::invalid_argument);

    AesCbc aes(key32, iv16);
    DesCbc des(std::vector<uint8_t>(8, 1), std::vector<uint8_t>(8, 2));
    auto aesCipher = aes.Encrypt(Bytes(kFox));
    auto desCipher = des.Encrypt(Bytes(kFox));
    struct Case {
        const char* name;
        std::vector<uint8_t> aesInput, desInput;
    };
    auto truncated = [](std::vector<uint8_t> v) {
        v.pop_back();
        return v;
    };
    // Both ciphertexts end in a block padded with five 0x05 bytes; changing the previous block's
    // last byte turns the padding byte into 0x20, which no valid padding has.
    auto badPadding = [](std::vector<uint8_t> v, size_t block) {
        v[v.size() - block - 1] ^= 0x25;
        return v;
    };
    std::vector<Case> cases = {
        {"empty", {}, {}},
        {"not whole blocks", truncated(aesCipher), truncated(desCipher)},
        {"damaged padding", badPadding(aesCipher, 16), badPadding(desCipher, 8)},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(aes.Decrypt(c.aesInput), std::runtime_error) << c.name;
        EXPECT_THROW(des.Decrypt(c.desInput), std::runtime_error) << c.name;
    }
}

}  // namespace
