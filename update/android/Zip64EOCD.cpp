/*
 * Decodes the fixed 56-byte part of the Zip64 end record into a struct, field by field from a
 * local buffer.
 */
#include "update/android/Zip64EOCD.h"

namespace KarvoSDK::Android {

std::optional<Zip64EOCD> Zip64EOCD::Read(BinaryReader& reader) {
    uint8_t b[56];
    // The signature is read and tested alone, so a mismatch costs four bytes and the other 52 are
    // requested only for a real record.
    reader.ReadBytes(b, 4);
    if (BinaryReader::U32(b) != kSignature) return std::nullopt;
    reader.ReadBytes(b + 4, sizeof b - 4);
    Zip64EOCD r;
    r.signature = kSignature;
    r.sizeOfThisRecord = BinaryReader::U64(b + 4);
    r.versionMadeBy = BinaryReader::U16(b + 12);
    r.versionNeededToExtract = BinaryReader::U16(b + 14);
    r.numberOfThisDisk = BinaryReader::U32(b + 16);
    r.numberOfTheDiskWithStartCD = BinaryReader::U32(b + 20);
    r.numberOfCentralDirectoryRecords = BinaryReader::U64(b + 24);
    r.totalNumberOfCentralDirectoryRecords = BinaryReader::U64(b + 32);
    r.sizeOfCentralDirectory = BinaryReader::U64(b + 40);
    r.offsetOfCentralDirectory = BinaryReader::U64(b + 48);
    return r;
}

}  // namespace KarvoSDK::Android
