#include "platform/zip/ZipEntryStream.h"

#include <zip.h>

#include <algorithm>
#include <utility>

namespace engine::zip {

ZipEntryStream::ZipEntryStream(zip_file_t* file, std::string description, uint64_t size, bool encrypted)
    : file_(file), description_(std::move(description)), size_(size), encrypted_(encrypted) {}

ZipEntryStream::~ZipEntryStream() {
    if (file_ != nullptr) zip_fclose(file_);
}

ZipEntryStream::ZipEntryStream(ZipEntryStream&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      description_(std::move(other.description_)),
      size_(other.size_),
      got_(other.got_),
      encrypted_(other.encrypted_) {}

void ZipEntryStream::Fail(const std::string& why) {
    zip_fclose(file_);
    file_ = nullptr;
    throw ZipError(why);
}

size_t ZipEntryStream::Read(std::span<uint8_t> into) {
    if (file_ == nullptr) throw ZipError("cannot read " + description_ + ": the entry is closed");
    if (into.empty()) throw ZipError("cannot read " + description_ + " into an empty buffer");
    // Past the recorded size, ask for one byte more so a long entry cannot hide.
    uint8_t spare;
    const bool past = got_ >= size_;
    uint8_t* dst = past ? &spare : into.data();
    const uint64_t want = past ? 1 : std::min<uint64_t>(into.size(), size_ - got_);
    if (want == 0) return 0;
    const zip_int64_t n = zip_fread(file_, dst, want);
    if (n < 0) {
        const int code = zip_error_code_zip(zip_file_get_error(file_));
        const std::string why = zip_file_strerror(file_);
        // A wrong password can pass the one-byte check at open; what it decrypts is then
        // garbage that the inflater or the final CRC check rejects.
        if (encrypted_ && (code == ZIP_ER_CRC || code == ZIP_ER_ZLIB || code == ZIP_ER_COMPRESSED_DATA))
            Fail("wrong password for " + description_ + " (or the entry is corrupt: " + why + ")");
        Fail("cannot read " + description_ + ": " + why);
    }
    if (n == 0) {
        if (got_ != size_)
            Fail("cannot read " + description_ + ": " + std::to_string(got_) + " of " + std::to_string(size_) +
                 " bytes");
        return 0;
    }
    if (past) Fail("cannot read " + description_ + ": more data than its recorded size");
    got_ += static_cast<uint64_t>(n);
    return static_cast<size_t>(n);
}

}  // namespace engine::zip
