#pragma once
// MD5 (RFC 1321) over OpenSSL: one-shot, streaming, and whole files.
//
//   auto d = engine::crypto::Md5::Hash(bytes);               // 16 bytes
//   engine::crypto::Md5 md5; md5.Update(a); md5.Update(b);   // same as Hash(a + b)
//   auto f = engine::crypto::Md5::HashFile("/data/x.bin");   // reads in 1 MiB blocks
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace engine::crypto {

class Md5 {
public:
    static constexpr size_t kDigestSize = 16;
    using Digest = std::array<uint8_t, kDigestSize>;
    // Bytes read per system call by HashFile.
    static constexpr size_t kFileBufferSize = 1 << 20;

    Md5();
    ~Md5();
    Md5(Md5&&) noexcept;
    Md5& operator=(Md5&&) noexcept;

    void Update(std::span<const uint8_t> bytes);
    void Update(std::string_view text);
    // The digest of everything added since construction or the last Final; starts afresh.
    Digest Final();

    static Digest Hash(std::span<const uint8_t> bytes);
    static Digest Hash(std::string_view text);
    // Throws std::runtime_error naming the file when it cannot be opened or read.
    static Digest HashFile(const std::string& path);

private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> ctx_;
};

}  // namespace engine::crypto
