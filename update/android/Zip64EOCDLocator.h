#pragma once
// The Zip64 end of central directory locator, which sits just before the end record.
#include <cstdint>
#include <optional>

#include "update/android/BinaryReader.h"

namespace KarvoSDK::Android {

struct Zip64EOCDLocator {
    static constexpr uint32_t kSignature = 0x07064b50;

    uint32_t signature = 0;
    uint32_t numberOfDiskWithZip64EOCD = 0;
    uint64_t offsetOfZip64EOCD = 0;
    uint32_t totalNumberOfDisks = 0;

    // The record at the reader's position; nothing when the signature does not match.
    static std::optional<Zip64EOCDLocator> Read(BinaryReader& reader);
};

}  // namespace KarvoSDK::Android
