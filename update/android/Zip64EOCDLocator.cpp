/*
 * Decodes the 20-byte Zip64 locator, whose 64-bit offset tells FindDirectory where the Zip64 end
 * record starts; a wrong signature yields nothing after four bytes are read.
 */
#include "update/android/Zip64EOCDLocator.h"

namespace KarvoSDK::Android {

std::optional<Zip64EOCDLocator> Zip64EOCDLocator::Read(BinaryReader& reader) {
    uint8_t b[20];
    reader.ReadBytes(b, 4);
    if (BinaryReader::U32(b) != kSignature) return std::nullopt;
    reader.ReadBytes(b + 4, sizeof b - 4);
    Zip64EOCDLocator r;
    r.signature = kSignature;
    r.numberOfDiskWithZip64EOCD = BinaryReader::U32(b + 4);
    r.offsetOfZip64EOCD = BinaryReader::U64(b + 8);
    r.totalNumberOfDisks = BinaryReader::U32(b + 16);
    return r;
}

}  // namespace KarvoSDK::Android
