#pragma once
// The end of central directory record.
#include <cstdint>
#include <optional>
#include <string>

#include "update/android/BinaryReader.h"

namespace KarvoSDK::Android {

struct EOCD {
    static constexpr uint32_t kSignature = 0x06054b50;

    uint32_t signature = 0;
    uint16_t numberOfThisDisk = 0;
    uint16_t numberOfTheDiskWithStartCD = 0;
    uint16_t numberOfCentralDirectoryRecords = 0;
    uint16_t totalNumberOfCentralDirectoryRecords = 0;
    uint32_t sizeOfCentralDirectory = 0;
    uint32_t offsetOfCentralDirectory = 0;
    std::string comment;

    // The record at the reader's position; nothing when the signature does not match.
    static std::optional<EOCD> Read(BinaryReader& reader);
};

}  // namespace KarvoSDK::Android
