#pragma once
// Reads a zip archive (the installed package, the script archive) over libzip, optionally
// with a password for encrypted entries (traditional or AES).
//
// A wrong password is detected when the entry is opened or, rarely, only at the end of its
// data by a CRC mismatch: an entry's bytes are returned only once libzip reported the end of
// the data without an error.
//
// One reader is used by one thread at a time (libzip archives are not thread-safe).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/zip/ZipEntryStream.h"
#include "platform/zip/ZipError.h"

struct zip;

namespace engine::zip {

enum class ZipMethod { Stored, Deflated, Other };

struct ZipEntry {
    std::string name;  // as stored, case-sensitive; folders end with '/'
    uint64_t size = 0;
    uint64_t compressedSize = 0;
    ZipMethod method = ZipMethod::Stored;
    bool encrypted = false;
    uint32_t crc = 0;
    bool isFolder() const { return !name.empty() && name.back() == '/'; }
};

class ZipReader {
public:
    // Opens the archive; throws ZipError naming the path when it is missing or not a zip.
    explicit ZipReader(std::string path, std::optional<std::string> password = std::nullopt);
    // The archive that is the `length` bytes at `start` of the file `path` (an archive stored
    // inside another, read in place); `name` stands for it in every error text. Throws ZipError
    // naming `name` when the window is not a zip.
    static ZipReader InWindow(const std::string& path, uint64_t start, uint64_t length, std::string name,
                              std::optional<std::string> password = std::nullopt);
    ~ZipReader();
    ZipReader(ZipReader&& other) noexcept;
    ZipReader& operator=(ZipReader&& other) noexcept;
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::string& path() const { return path_; }
    // Every entry, in the archive's order.
    const std::vector<ZipEntry>& entries() const { return entries_; }
    // The entry with exactly this name, or null.
    const ZipEntry* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    // The entry's bytes. Throws ZipError naming archive and entry when the entry is missing,
    // encrypted without a password, the password is wrong, or the data is corrupt.
    std::vector<uint8_t> Read(std::string_view name) const;
    std::string ReadText(std::string_view name) const;
    // The data of entries()[index], to read in chunks. Throws ZipError as Read does (an index
    // out of range included); the stream must not outlive the reader.
    ZipEntryStream Open(size_t index) const;

    void SetPassword(std::optional<std::string> password) { password_ = std::move(password); }

private:
    ZipReader(std::string name, std::optional<std::string> password, struct zip* archive);
    void ReadEntries();
    void Close();
    std::string Describe(std::string_view entry) const;
    std::vector<uint8_t> ReadAt(size_t index) const;

    std::string path_;
    std::optional<std::string> password_;
    struct zip* archive_ = nullptr;
    std::vector<ZipEntry> entries_;
    std::unordered_map<std::string, size_t> byName_;
};

}  // namespace engine::zip
