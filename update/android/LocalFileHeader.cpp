/*
 * Decodes the 30 fixed bytes of a local file header by offset, testing the signature before
 * reading the other 26.
 */
#include "update/android/LocalFileHeader.h"

namespace KarvoSDK::Android {

std::optional<LocalFileHeader> LocalFileHeader::Read(BinaryReader& reader) {
    uint8_t b[30];
    reader.ReadBytes(b, 4);
    if (BinaryReader::U32(b) != kSignature) return std::nullopt;
    reader.ReadBytes(b + 4, sizeof b - 4);
    LocalFileHeader h;
    h.signature = kSignature;
    h.versionNeededToExtract = BinaryReader::U16(b + 4);
    h.generalPurposeBitFlag = BinaryReader::U16(b + 6);
    h.compressionMethod = BinaryReader::U16(b + 8);
    h.lastModified = BinaryReader::U32(b + 10);
    h.crc32 = BinaryReader::U32(b + 14);
    h.compressedSize = BinaryReader::U32(b + 18);
    h.uncompressedSize = BinaryReader::U32(b + 22);
    h.filenameLength = BinaryReader::U16(b + 26);
    h.extraFieldLength = BinaryReader::U16(b + 28);
    // The two lengths are summed as 64-bit: a 9-byte name and 4-byte extra field skip 13, putting
    // the data 43 bytes after the header's start.
    reader.Skip(static_cast<int64_t>(h.filenameLength) + h.extraFieldLength);
    return h;
}

}  // namespace KarvoSDK::Android
