#pragma once
// The one CBC encrypt/decrypt pass over OpenSSL EVP that both block ciphers use: PKCS#7
// padding always added on encryption and checked on decryption. Errors name the cipher.
#include <openssl/evp.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::crypto::detail {

// The pending OpenSSL error (cleared) after "<cipher>: <what>".
std::string OpenSslError(const std::string& cipherName, const std::string& what);

// Throws std::runtime_error naming `cipherName` for input that is not whole blocks, bad padding
// or an OpenSSL failure.
std::vector<uint8_t> RunCbc(const EVP_CIPHER* cipher, const std::string& cipherName, size_t blockSize, bool encrypt,
                            const uint8_t* key, const uint8_t* iv, std::span<const uint8_t> in);

}  // namespace engine::crypto::detail
