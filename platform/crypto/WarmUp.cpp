#include "platform/crypto/WarmUp.h"

#include <array>
#include <cstdint>
#include <exception>

#include "platform/crypto/AesCbc.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Sha256.h"

namespace engine::crypto {

namespace {

void FirstUse() {
    try {
        const std::array<uint8_t, 16> bytes{};
        Sha256::Hash(std::span<const uint8_t>(bytes));
        Md5::Hash(std::span<const uint8_t>(bytes));
        const std::array<uint8_t, 32> key{};
        AesCbc(key, bytes).Encrypt(bytes);
    } catch (const std::exception&) {
        // Shown again, with its message, where the host first needs the algorithm.
    }
}

}  // namespace

WarmUp::WarmUp() : thread_(FirstUse) {}

WarmUp::~WarmUp() { thread_.join(); }

}  // namespace engine::crypto
