#pragma once
// SHA-256 (FIPS 180-4) over OpenSSL: one-shot and streaming.
//
//   auto d = engine::crypto::Sha256::Hash(bytes);   // 32 bytes
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

struct evp_md_ctx_st;

namespace engine::crypto {

class Sha256 {
public:
    static constexpr size_t kDigestSize = 32;
    using Digest = std::array<uint8_t, kDigestSize>;

    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;

    void Update(std::span<const uint8_t> bytes);
    void Update(std::string_view text);
    // The digest of everything added since construction or the last Final; starts afresh.
    Digest Final();

    static Digest Hash(std::span<const uint8_t> bytes);
    static Digest Hash(std::string_view text);

private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> ctx_;
};

}  // namespace engine::crypto
