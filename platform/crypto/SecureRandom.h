#pragma once
// Random bytes fit for secrets (passwords, keys), from OpenSSL's generator.
//
//   std::string password = engine::crypto::SecureRandom::Hex(24);   // 48 hexadecimal digits
#include <cstdint>
#include <string>
#include <vector>

namespace engine::crypto {

struct SecureRandom {
    // Throws std::runtime_error when the generator cannot give them.
    static std::vector<uint8_t> Bytes(size_t count);
    // `count` random bytes as lower-case hexadecimal text.
    static std::string Hex(size_t count);
};

}  // namespace engine::crypto
