#pragma once
// The Zip64 end of central directory record (its extensible data is not read).
#include <cstdint>
#include <optional>

#include "update/android/BinaryReader.h"

namespace KarvoSDK::Android {

struct Zip64EOCD {
    static constexpr uint32_t kSignature = 0x06064b50;

    uint32_t signature = 0;
    uint64_t sizeOfThisRecord = 0;
    uint16_t versionMadeBy = 0;
    uint16_t versionNeededToExtract = 0;
    uint32_t numberOfThisDisk = 0;
    uint32_t numberOfTheDiskWithStartCD = 0;
    uint64_t numberOfCentralDirectoryRecords = 0;
    uint64_t totalNumberOfCentralDirectoryRecords = 0;
    uint64_t sizeOfCentralDirectory = 0;
    uint64_t offsetOfCentralDirectory = 0;

    // The record at the reader's position; nothing when the signature does not match.
    static std::optional<Zip64EOCD> Read(BinaryReader& reader);
};

}  // namespace KarvoSDK::Android
