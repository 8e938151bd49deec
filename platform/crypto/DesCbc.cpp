/*
 * Encrypts and decrypts bytes with DES in CBC mode, leaving the pass itself to RunCbc. The
 * constructor checks and copies the key and IV and makes sure the cipher can be had. Both
 * operations then hand those copies on with one cipher handle shared by the whole process.
 */
#include "platform/crypto/DesCbc.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/crypto/CbcRun.h"

namespace engine::crypto {

namespace {

// DES lives in OpenSSL 3's legacy provider. Loading any provider by hand stops OpenSSL from
// loading the default one by itself, so both are loaded, once per process, and kept.
const EVP_CIPHER* DesCipher() {
    static std::once_flag once;
    static const EVP_CIPHER* cipher = nullptr;
    static std::string failure;
    // The lambda returns normally on failure too, so the flag counts as done: a failed load is not
    // retried, and each later call throws the stored message.
    std::call_once(once, [] {
        if (!OSSL_PROVIDER_load(nullptr, "default")) {
            failure = detail::OpenSslError("DES-CBC", "OpenSSL's default provider cannot be loaded");
            return;
        }
        if (!OSSL_PROVIDER_load(nullptr, "legacy")) {
            failure = detail::OpenSslError("DES-CBC",
                                           "OpenSSL's legacy provider (legacy.so, which holds DES) cannot be loaded; "
                                           "check OPENSSL_MODULES or the OpenSSL installation");
            return;
        }
        EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        if (!fetched) {
            failure =
                detail::OpenSslError("DES-CBC", "the DES-CBC cipher is not available from OpenSSL's legacy provider");
            return;
        }
        cipher = fetched;  // kept for the life of the process
    });
    if (!cipher) throw std::runtime_error(failure);
    return cipher;
}

}  // namespace

DesCbc::DesCbc(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    // The copies below take their length from the input, so both sizes must be checked first.
    if (key.size() != kKeySize)
        throw std::invalid_argument("DES-CBC: the key is " + std::to_string(key.size()) + " bytes, not 8");
    if (iv.size() != kBlockSize)
        throw std::invalid_argument("DES-CBC: the IV is " + std::to_string(iv.size()) + " bytes, not 8");
    // Called for its exception alone: a missing provider shows at construction, not at the first
    // Encrypt.
    DesCipher();
    std::copy(key.begin(), key.end(), key_.begin());
    std::copy(iv.begin(), iv.end(), iv_.begin());
}

// Each call starts again from the stored IV, so calls do not chain. Padding is always added: 8
// bytes in give 16 out.
std::vector<uint8_t> DesCbc::Encrypt(std::span<const uint8_t> plain) const {
    return detail::RunCbc(DesCipher(), "DES-CBC", kBlockSize, true, key_.data(), iv_.data(), plain);
}

std::vector<uint8_t> DesCbc::Decrypt(std::span<const uint8_t> cipher) const {
    return detail::RunCbc(DesCipher(), "DES-CBC", kBlockSize, false, key_.data(), iv_.data(), cipher);
}

}  // namespace engine::crypto
