#include "platform/crypto/AesCbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine::crypto {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string OpenSslError(const char* what) {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::string text = std::string("AES-256-CBC: ") + what;
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        text += " (" + std::string(buf) + ")";
    }
    return text;
}

std::vector<uint8_t> Run(bool encrypt, const uint8_t* key, const uint8_t* iv, std::span<const uint8_t> in) {
    if (!encrypt && (in.empty() || in.size() % AesCbc::kBlockSize != 0))
        throw std::runtime_error("AES-256-CBC: the ciphertext is " + std::to_string(in.size()) +
                                 " bytes, not a whole number of 16-byte blocks");
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error(OpenSslError("cannot make a cipher context"));
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
        throw std::runtime_error(OpenSslError("cannot set up the cipher"));
    std::vector<uint8_t> out(in.size() + AesCbc::kBlockSize);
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

AesCbc::AesCbc(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    if (key.size() != kKeySize)
        throw std::invalid_argument("AES-256-CBC: the key is " + std::to_string(key.size()) + " bytes, not 32");
    if (iv.size() != kBlockSize)
        throw std::invalid_argument("AES-256-CBC: the IV is " + std::to_string(iv.size()) + " bytes, not 16");
    std::copy(key.begin(), key.end(), key_.begin());
    std::copy(iv.begin(), iv.end(), iv_.begin());
}

std::vector<uint8_t> AesCbc::Encrypt(std::span<const uint8_t> plain) const {
    return Run(true, key_.data(), iv_.data(), plain);
}

std::vector<uint8_t> AesCbc::Decrypt(std::span<const uint8_t> cipher) const {
    return Run(false, key_.data(), iv_.data(), cipher);
}

} // namespace engine::crypto
