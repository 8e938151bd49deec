/*
 * Copies a checked key and IV, then hands each call to the shared CBC routine with a direction
 * flag. No cipher state is kept between calls: each one starts again from the stored IV, so the
 * two directions can be mixed in any order.
 */
#include "platform/crypto/AesCbc.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/crypto/CbcRun.h"

namespace engine::crypto {

AesCbc::AesCbc(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    // RunCbc() receives bare pointers without lengths, so wrong sizes have to be caught here.
    if (key.size() != kKeySize)
        throw std::invalid_argument("AES-256-CBC: the key is " + std::to_string(key.size()) + " bytes, not 32");
    if (iv.size() != kBlockSize)
        throw std::invalid_argument("AES-256-CBC: the IV is " + std::to_string(iv.size()) + " bytes, not 16");
    std::copy(key.begin(), key.end(), key_.begin());
    std::copy(iv.begin(), iv.end(), iv_.begin());
}

std::vector<uint8_t> AesCbc::Encrypt(std::span<const uint8_t> plain) const {
    return detail::RunCbc(EVP_aes_256_cbc(), "AES-256-CBC", kBlockSize, true, key_.data(), iv_.data(), plain);
}

std::vector<uint8_t> AesCbc::Decrypt(std::span<const uint8_t> cipher) const {
    return detail::RunCbc(EVP_aes_256_cbc(), "AES-256-CBC", kBlockSize, false, key_.data(), iv_.data(), cipher);
}

}  // namespace engine::crypto
