#pragma once
// One central directory entry. Sizes, the local header offset and the disk number are widened
// and, where the entry says so (all ones), taken from a Zip64 extended information field.
// Only the first extra field is looked at; the record ends after the entry's comment.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "update/android/BinaryReader.h"

namespace KarvoSDK::Android {

struct CentralDirectoryFileHeader {
    static constexpr uint32_t kSignature = 0x02014b50;
    static constexpr uint16_t kZip64ExtraId = 1;

    uint32_t signature = 0;
    uint16_t versionMadeBy = 0;
    uint16_t versionNeededToExtract = 0;
    uint16_t generalPurposeBitFlag = 0;
    uint16_t compressionMethod = 0;
    uint32_t lastModified = 0;
    uint32_t crc32 = 0;
    int64_t compressedSize = 0;
    int64_t uncompressedSize = 0;
    uint16_t filenameLength = 0;
    uint16_t extraFieldLength = 0;
    uint16_t fileCommentLength = 0;
    int32_t diskNumberStart = 0;
    uint16_t internalFileAttributes = 0;
    uint32_t externalFileAttributes = 0;
    int64_t relativeOffsetOfLocalHeader = 0;

    // The record at the start of `bytes`: `name` gets the name's bytes (inside `bytes`) and
    // `length` the record's length (which can pass the end when the comment runs past it: the
    // comment is skipped, not read). Nothing for another signature or a record cut short.
    static std::optional<CentralDirectoryFileHeader> Decode(std::span<const uint8_t> bytes, std::string_view& name,
                                                            size_t& length);
    // Applies the Zip64 field found in an extra field area (what Decode does).
    void ApplyZip64Extra(const uint8_t* extra, size_t size);
};

}  // namespace KarvoSDK::Android
