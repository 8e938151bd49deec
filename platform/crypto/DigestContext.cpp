#include "platform/crypto/DigestContext.h"

#include <openssl/err.h>

#include <stdexcept>

namespace engine::crypto::detail {

void ThrowOpenSslError(const char* algorithm, const char* what) {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::string text = std::string(algorithm) + ": " + what;
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        text += " (" + std::string(buf) + ")";
    }
    throw std::runtime_error(text);
}

EVP_MD_CTX* NewDigestContext(const EVP_MD* md, const char* algorithm) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) ThrowOpenSslError(algorithm, "cannot make a digest context");
    if (EVP_DigestInit_ex(ctx, md, nullptr) != 1) {
        EVP_MD_CTX_free(ctx);
        ThrowOpenSslError(algorithm, "cannot set up the digest");
    }
    return ctx;
}

void DigestUpdate(EVP_MD_CTX* ctx, const void* data, size_t size, const char* algorithm) {
    if (size == 0) return;
    if (EVP_DigestUpdate(ctx, data, size) != 1) ThrowOpenSslError(algorithm, "cannot add data to the digest");
}

void DigestFinalAndReset(EVP_MD_CTX* ctx, const EVP_MD* md, uint8_t* out, const char* algorithm) {
    unsigned int written = 0;
    if (EVP_DigestFinal_ex(ctx, out, &written) != 1) ThrowOpenSslError(algorithm, "cannot finish the digest");
    if (EVP_DigestInit_ex(ctx, md, nullptr) != 1) ThrowOpenSslError(algorithm, "cannot restart the digest");
}

}  // namespace engine::crypto::detail
