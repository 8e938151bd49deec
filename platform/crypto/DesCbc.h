#pragma once
// Single DES in CBC mode with PKCS#7 padding, over OpenSSL. DES is only kept for texts that
// must stay readable by peers that still use it; OpenSSL 3 serves it from its legacy
// provider, which the first DesCbc loads (and says so clearly when it cannot).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::crypto {

class DesCbc {
public:
    static constexpr size_t kKeySize = 8;
    static constexpr size_t kBlockSize = 8;

    // Throws std::invalid_argument when the key or the IV is not 8 bytes, std::runtime_error
    // when OpenSSL's legacy provider cannot be loaded.
    DesCbc(std::span<const uint8_t> key, std::span<const uint8_t> iv);

    // Always adds padding: the empty input gives one block.
    std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain) const;
    // Throws std::runtime_error when the length is not a whole number of blocks or the
    // padding is wrong.
    std::vector<uint8_t> Decrypt(std::span<const uint8_t> cipher) const;

private:
    std::array<uint8_t, kKeySize> key_{};
    std::array<uint8_t, kBlockSize> iv_{};
};

}  // namespace engine::crypto
