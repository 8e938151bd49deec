#pragma once
// Whole-file helpers. Text is UTF-8 bytes in a std::string: written without a byte order mark,
// read with a leading UTF-8 byte order mark dropped (files saved by Windows editors have one).
// Text in other encodings is returned as its raw bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

class File {
public:
    // True for an existing path that is not a folder. Never throws.
    static bool Exists(const std::string& path);

    static std::vector<uint8_t> ReadAllBytes(const std::string& path);
    // Creates or replaces the file (not atomically: a reader may see it half written).
    static void WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
    static std::string ReadAllText(const std::string& path);
    static void WriteAllText(const std::string& path, std::string_view text);
    // Adds to the end, creating the file if missing.
    static void AppendAllText(const std::string& path, std::string_view text);

    // Removes the file; a missing file is not an error. A folder is (UnauthorizedAccess).
    static void Delete(const std::string& path);
    // Renames; across file systems, copies and deletes. Without overwrite an existing
    // destination is an IOException; with it, the destination is replaced in one step.
    static void Move(const std::string& source, const std::string& destination, bool overwrite = false);
    // Copies bytes and permission bits. Without overwrite an existing destination is an
    // IOException. Copying a file onto itself is an IOException.
    static void Copy(const std::string& source, const std::string& destination, bool overwrite = false);
    // Size in bytes; FileNotFoundException for a missing path or a folder.
    static int64_t GetLength(const std::string& path);
};

}  // namespace engine::io
