#pragma once
// Ed25519 signatures (RFC 8032) over OpenSSL: key pairs, signing with a private key kept as
// PEM text (PKCS#8), verifying with a raw 32-byte public key.
//
//   auto pair = engine::crypto::Ed25519::Generate();
//   auto sig = engine::crypto::Ed25519::Sign(pair.privatePem, bytes, "release.key");
//   bool ok = engine::crypto::Ed25519::Verify(pair.publicKey, bytes, sig);
//
// The private key never leaves these calls except as the PEM text the caller asked for, and
// no error message carries any of its bytes.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

class Ed25519 {
public:
    static constexpr size_t kPublicKeySize = 32;
    static constexpr size_t kSignatureSize = 64;
    using PublicKey = std::array<uint8_t, kPublicKeySize>;

    struct KeyPair {
        std::string privatePem;  // "-----BEGIN PRIVATE KEY-----" ...
        PublicKey publicKey;
    };

    // A fresh key pair from OpenSSL's random generator. Throws std::runtime_error on failure.
    static KeyPair Generate();

    // The public key of a PEM private key. Throws std::invalid_argument naming `keyName` when
    // the text is not an Ed25519 private key.
    static PublicKey PublicKeyOf(std::string_view privatePem, const std::string& keyName);

    // The 64-byte signature of `message`. Throws std::invalid_argument naming `keyName` when the
    // text is not an Ed25519 private key.
    static std::vector<uint8_t> Sign(std::string_view privatePem, std::span<const uint8_t> message,
                                     const std::string& keyName);

    // Whether `signature` is a valid signature of `message` by `publicKey`. False for a
    // signature of the wrong length.
    static bool Verify(const PublicKey& publicKey, std::span<const uint8_t> message,
                       std::span<const uint8_t> signature);
};

}  // namespace engine::crypto
