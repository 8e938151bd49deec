/*
 * Decodes the fixed 22 bytes of the end of central directory record by offset, then reads the
 * comment, whose length is the last of those fields.
 */
#include "update/android/EOCD.h"

namespace KarvoSDK::Android {

std::optional<EOCD> EOCD::Read(BinaryReader& reader) {
    uint8_t b[22];
    // Checked before the other 18 bytes are read, so a mismatch asks for only four.
    reader.ReadBytes(b, 4);
    if (BinaryReader::U32(b) != kSignature) return std::nullopt;
    reader.ReadBytes(b + 4, sizeof b - 4);
    EOCD r;
    r.signature = kSignature;
    r.numberOfThisDisk = BinaryReader::U16(b + 4);
    r.numberOfTheDiskWithStartCD = BinaryReader::U16(b + 6);
    r.numberOfCentralDirectoryRecords = BinaryReader::U16(b + 8);
    r.totalNumberOfCentralDirectoryRecords = BinaryReader::U16(b + 10);
    r.sizeOfCentralDirectory = BinaryReader::U32(b + 12);
    r.offsetOfCentralDirectory = BinaryReader::U32(b + 16);
    r.comment = reader.ReadString(BinaryReader::U16(b + 20));
    return r;
}

}  // namespace KarvoSDK::Android
