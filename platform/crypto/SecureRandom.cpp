#include "platform/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace engine::crypto {

std::vector<uint8_t> SecureRandom::Bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("the system's random generator gave no random bytes");
    return bytes;
}

std::string SecureRandom::Hex(size_t count) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (uint8_t b : Bytes(count)) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

}  // namespace engine::crypto
