#pragma once
// The OpenSSL message-digest calls shared by the hash classes, with errors that name the
// algorithm ("MD5: ...").
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::crypto::detail {

[[noreturn]] void ThrowOpenSslError(const char* algorithm, const char* what);
EVP_MD_CTX* NewDigestContext(const EVP_MD* md, const char* algorithm);
void DigestUpdate(EVP_MD_CTX* ctx, const void* data, size_t size, const char* algorithm);
// Writes the digest to out, then starts the context afresh for the next message.
void DigestFinalAndReset(EVP_MD_CTX* ctx, const EVP_MD* md, uint8_t* out, const char* algorithm);

}  // namespace engine::crypto::detail
