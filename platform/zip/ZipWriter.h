#pragma once
// Writes a zip archive (content packages, script archives, test fixtures) over libzip:
// entries stored or deflated, optionally encrypted with AES-256 under a password. Entry times
// are fixed, so the same input gives the same archive. The archive is written at Close;
// destruction without Close discards it. Errors are ZipError naming the archive and the entry.
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/zip/ZipError.h"

struct zip;

namespace engine::zip {

class ZipWriter {
public:
    enum class Method { Store, Deflate };

    // Creates or replaces the archive at `path`; throws ZipError naming it.
    explicit ZipWriter(std::string path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Entries added from here on are encrypted with AES-256 (nothing: not encrypted).
    void SetPassword(std::optional<std::string> password) { password_ = std::move(password); }
    void AddBytes(const std::string& name, std::span<const uint8_t> bytes, Method method);
    // The file's bytes are read at Close.
    void AddFile(const std::string& name, const std::string& file, Method method);
    void Close();

private:
    void Finish(int64_t index, const std::string& name, Method method);

    std::string path_;
    struct zip* archive_ = nullptr;
    std::optional<std::string> password_;
    std::deque<std::vector<uint8_t>> buffers_;  // kept until Close: libzip reads them then
};

}  // namespace engine::zip
