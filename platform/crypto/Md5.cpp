#include "platform/crypto/Md5.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/crypto/DigestContext.h"

namespace engine::crypto {

namespace {
constexpr const char* kName = "MD5";
}

void Md5::ContextDeleter::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

Md5::Md5() : ctx_(detail::NewDigestContext(EVP_md5(), kName)) {}
Md5::~Md5() = default;
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

void Md5::Update(std::span<const uint8_t> bytes) {
    detail::DigestUpdate(ctx_.get(), bytes.data(), bytes.size(), kName);
}
void Md5::Update(std::string_view text) { detail::DigestUpdate(ctx_.get(), text.data(), text.size(), kName); }

Md5::Digest Md5::Final() {
    Digest d{};
    detail::DigestFinalAndReset(ctx_.get(), EVP_md5(), d.data(), kName);
    return d;
}

Md5::Digest Md5::Hash(std::span<const uint8_t> bytes) {
    Md5 md5;
    md5.Update(bytes);
    return md5.Final();
}

Md5::Digest Md5::Hash(std::string_view text) {
    Md5 md5;
    md5.Update(text);
    return md5.Final();
}

Md5::Digest Md5::HashFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("MD5: cannot open '" + path + "': " + std::strerror(errno));
    // The whole file is read once, front to back: tell the kernel so it reads ahead further.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<uint8_t> buffer(kFileBufferSize);
    Md5 md5;
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            throw std::runtime_error("MD5: cannot read '" + path + "': " + std::strerror(err));
        }
        if (n == 0) break;
        md5.Update(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)));
    }
    ::close(fd);
    return md5.Final();
}

}  // namespace engine::crypto
