#pragma once
// The data of one zip entry, read in chunks (the script archive is unpacked this way, a
// buffer at a time, without holding a whole entry in memory).
//
// Read returns 0 only at the end of the data once every check passed: libzip reported the
// end without an error (CRC and, for AES entries, the authentication code) and exactly the
// recorded size was read. Every failure is a ZipError naming the archive and the entry; a
// wrong password is named as such. Bytes returned before a failure must be discarded by the
// caller: they were never checked.
#include <cstdint>
#include <span>
#include <string>

#include "platform/zip/ZipError.h"

struct zip_file;

namespace engine::zip {

class ZipEntryStream {
public:
    ZipEntryStream(struct zip_file* file, std::string description, uint64_t size, bool encrypted);
    ~ZipEntryStream();
    ZipEntryStream(ZipEntryStream&& other) noexcept;
    ZipEntryStream& operator=(ZipEntryStream&&) = delete;
    ZipEntryStream(const ZipEntryStream&) = delete;
    ZipEntryStream& operator=(const ZipEntryStream&) = delete;

    // Fills up to `into.size()` (at least 1) bytes; 0 at the checked end.
    size_t Read(std::span<uint8_t> into);
    uint64_t bytesRead() const { return got_; }

private:
    void Fail(const std::string& why);

    struct zip_file* file_ = nullptr;
    std::string description_;
    uint64_t size_ = 0;
    uint64_t got_ = 0;
    bool encrypted_ = false;
};

}  // namespace engine::zip
