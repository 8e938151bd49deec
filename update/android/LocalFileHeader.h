#pragma once
// A local file header. Reading it skips its name and extra field, so the reader ends at the
// entry's first data byte.
#include <cstdint>
#include <optional>

#include "update/android/BinaryReader.h"

namespace KarvoSDK::Android {

struct LocalFileHeader {
    static constexpr uint32_t kSignature = 0x04034b50;

    uint32_t signature = 0;
    uint16_t versionNeededToExtract = 0;
    uint16_t generalPurposeBitFlag = 0;
    uint16_t compressionMethod = 0;
    uint32_t lastModified = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t filenameLength = 0;
    uint16_t extraFieldLength = 0;

    // The record at the reader's position; nothing when the signature does not match.
    static std::optional<LocalFileHeader> Read(BinaryReader& reader);
};

}  // namespace KarvoSDK::Android
