#pragma once
// AES-256 in CBC mode with PKCS#7 padding, over OpenSSL.
//
//   engine::crypto::AesCbc aes(key32, iv16);
//   std::vector<uint8_t> c = aes.Encrypt(bytes);
//   std::vector<uint8_t> p = aes.Decrypt(c);   // throws std::runtime_error on bad padding
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::crypto {

class AesCbc {
public:
    static constexpr size_t kKeySize = 32;
    static constexpr size_t kBlockSize = 16;

    // Throws std::invalid_argument when the key is not 32 bytes or the IV not 16 bytes.
    AesCbc(std::span<const uint8_t> key, std::span<const uint8_t> iv);

    // Always adds padding: the empty input gives one block.
    std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain) const;
    // Throws std::runtime_error when the length is not a whole number of blocks or the
    // padding is wrong (a wrong key or damaged data).
    std::vector<uint8_t> Decrypt(std::span<const uint8_t> cipher) const;

private:
    std::array<uint8_t, kKeySize> key_{};
    std::array<uint8_t, kBlockSize> iv_{};
};

}  // namespace engine::crypto
