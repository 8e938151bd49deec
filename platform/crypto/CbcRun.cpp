/*
 * Runs one whole buffer through an OpenSSL CBC cipher in either direction: set up a context,
 * update, finish, trim. Failures are thrown as std::runtime_error. The caller must pass a key and
 * IV of the lengths the cipher expects, since just their pointers arrive here.
 */
#include "platform/crypto/CbcRun.h"

#include <openssl/err.h>

#include <memory>
#include <stdexcept>

namespace engine::crypto::detail {

std::string OpenSslError(const std::string& cipherName, const std::string& what) {
    // Takes the oldest queued error, then empties this thread's queue so that leftovers cannot
    // turn up in a later message.
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::string text = cipherName + ": " + what;
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        text += " (" + std::string(buf) + ")";
    }
    return text;
}

std::vector<uint8_t> RunCbc(const EVP_CIPHER* cipher, const std::string& cipherName, size_t blockSize, bool encrypt,
                            const uint8_t* key, const uint8_t* iv, std::span<const uint8_t> in) {
    // Padding adds at least one byte, so even an empty plaintext encrypts to a block and empty
    // ciphertext is an error.
    if (!encrypt && (in.empty() || in.size() % blockSize != 0))
        throw std::runtime_error(cipherName + ": the ciphertext is " + std::to_string(in.size()) +
                                 " bytes, not a whole number of " + std::to_string(blockSize) + "-byte blocks");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error(OpenSslError(cipherName, "cannot make a cipher context"));
    if (EVP_CipherInit_ex2(ctx.get(), cipher, key, iv, encrypt ? 1 : 0, nullptr) != 1)
        throw std::runtime_error(OpenSslError(cipherName, "cannot set up the cipher"));
    // Encryption can grow by a full block: 16 bytes of input become 32 when blocks are 16 bytes.
    // The resize at the end trims the rest.
    std::vector<uint8_t> out(in.size() + blockSize);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
        throw std::runtime_error(OpenSslError(cipherName, "the data cannot be processed"));
    // Writes directly behind the output of the update step. When decrypting, the padding is
    // checked here, so no plaintext is returned before this succeeds.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        throw std::runtime_error(OpenSslError(
            cipherName, encrypt ? "the last block cannot be padded" : "bad padding (wrong key or damaged ciphertext)"));
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace engine::crypto::detail
