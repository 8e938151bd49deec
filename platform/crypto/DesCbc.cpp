#include "platform/crypto/DesCbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace engine::crypto {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using CipherHandle = std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)>;

std::string OpenSslError(const std::string& what) {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::string text = "DES-CBC: " + what;
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        text += " (" + std::string(buf) + ")";
    }
    return text;
}

// DES lives in OpenSSL 3's legacy provider. Loading any provider by hand stops OpenSSL from
// loading the default one by itself, so both are loaded, once per process, and kept.
const EVP_CIPHER* DesCipher() {
    static std::once_flag once;
    static const EVP_CIPHER* cipher = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        if (!OSSL_PROVIDER_load(nullptr, "default")) {
            failure = OpenSslError("OpenSSL's default provider cannot be loaded");
            return;
        }
        if (!OSSL_PROVIDER_load(nullptr, "legacy")) {
            failure = OpenSslError("OpenSSL's legacy provider (legacy.so, which holds DES) cannot be loaded; "
                                   "check OPENSSL_MODULES or the OpenSSL installation");
            return;
        }
        EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        if (!fetched) {
            failure = OpenSslError("the DES-CBC cipher is not available from OpenSSL's legacy provider");
            return;
        }
        cipher = fetched;  // kept for the life of the process
    });
    if (!cipher) throw std::runtime_error(failure);
    return cipher;
}

std::vector<uint8_t> Run(bool encrypt, const uint8_t* key, const uint8_t* iv, std::span<const uint8_t> in) {
    if (!encrypt && (in.empty() || in.size() % DesCbc::kBlockSize != 0))
        throw std::runtime_error("DES-CBC: the ciphertext is " + std::to_string(in.size()) +
                                 " bytes, not a whole number of 8-byte blocks");
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error(OpenSslError("cannot make a cipher context"));
    if (EVP_CipherInit_ex2(ctx.get(), DesCipher(), key, iv, encrypt ? 1 : 0, nullptr) != 1)
        throw std::runtime_error(OpenSslError("cannot set up the cipher"));
    std::vector<uint8_t> out(in.size() + DesCbc::kBlockSize);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
        throw std::runtime_error(OpenSslError("the data cannot be processed"));
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        throw std::runtime_error(OpenSslError(encrypt ? "the last block cannot be padded"
                                                      : "bad padding (wrong key or damaged ciphertext)"));
    out.resize(static_cast<size_t>(written + last));
    return out;
}

} // namespace

DesCbc::DesCbc(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    if (key.size() != kKeySize)
        throw std::invalid_argument("DES-CBC: the key is " + std::to_string(key.size()) + " bytes, not 8");
    if (iv.size() != kBlockSize)
        throw std::invalid_argument("DES-CBC: the IV is " + std::to_string(iv.size()) + " bytes, not 8");
    DesCipher();
    std::copy(key.begin(), key.end(), key_.begin());
    std::copy(iv.begin(), iv.end(), iv_.begin());
}

std::vector<uint8_t> DesCbc::Encrypt(std::span<const uint8_t> plain) const {
    return Run(true, key_.data(), iv_.data(), plain);
}

std::vector<uint8_t> DesCbc::Decrypt(std::span<const uint8_t> cipher) const {
    return Run(false, key_.data(), iv_.data(), cipher);
}

} // namespace engine::crypto
