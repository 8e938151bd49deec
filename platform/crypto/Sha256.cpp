#include "platform/crypto/Sha256.h"

#include "platform/crypto/DigestContext.h"

namespace engine::crypto {

namespace {
constexpr const char* kName = "SHA-256";
}

void Sha256::ContextDeleter::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

Sha256::Sha256() : ctx_(detail::NewDigestContext(EVP_sha256(), kName)) {}
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::Update(std::span<const uint8_t> bytes) {
    detail::DigestUpdate(ctx_.get(), bytes.data(), bytes.size(), kName);
}
void Sha256::Update(std::string_view text) { detail::DigestUpdate(ctx_.get(), text.data(), text.size(), kName); }

Sha256::Digest Sha256::Final() {
    Digest d{};
    detail::DigestFinalAndReset(ctx_.get(), EVP_sha256(), d.data(), kName);
    return d;
}

Sha256::Digest Sha256::Hash(std::span<const uint8_t> bytes) {
    Sha256 h;
    h.Update(bytes);
    return h.Final();
}

Sha256::Digest Sha256::Hash(std::string_view text) {
    Sha256 h;
    h.Update(text);
    return h.Final();
}

}  // namespace engine::crypto
