/*
 * Turns raw central directory bytes into an entry with its wide values already resolved. Decode
 * checks size and signature, has FromFixedPart pick the fields out by their fixed offsets, and
 * lets ApplyZip64Extra replace those stored as all ones. The length handed back is the step from
 * one record to the next.
 */
#include "update/android/CentralDirectoryFileHeader.h"

#include <algorithm>

namespace KarvoSDK::Android {

namespace {
constexpr uint32_t kAllOnes32 = 0xFFFFFFFFu;
constexpr uint16_t kAllOnes16 = 0xFFFF;
constexpr size_t kFixedSize = 46;  // the record without its name, extra field and comment

// The fields of the record's first 46 bytes (`signature` included).
CentralDirectoryFileHeader FromFixedPart(const uint8_t* b) {
    CentralDirectoryFileHeader h;
    h.signature = BinaryReader::U32(b);
    h.versionMadeBy = BinaryReader::U16(b + 4);
    h.versionNeededToExtract = BinaryReader::U16(b + 6);
    h.generalPurposeBitFlag = BinaryReader::U16(b + 8);
    h.compressionMethod = BinaryReader::U16(b + 10);
    h.lastModified = BinaryReader::U32(b + 12);
    h.crc32 = BinaryReader::U32(b + 16);
    h.compressedSize = BinaryReader::U32(b + 20);
    h.uncompressedSize = BinaryReader::U32(b + 24);
    h.filenameLength = BinaryReader::U16(b + 28);
    h.extraFieldLength = BinaryReader::U16(b + 30);
    h.fileCommentLength = BinaryReader::U16(b + 32);
    h.diskNumberStart = BinaryReader::U16(b + 34);
    h.internalFileAttributes = BinaryReader::U16(b + 36);
    h.externalFileAttributes = BinaryReader::U32(b + 38);
    h.relativeOffsetOfLocalHeader = BinaryReader::U32(b + 42);
    return h;
}
}  // namespace

std::optional<CentralDirectoryFileHeader> CentralDirectoryFileHeader::Decode(std::span<const uint8_t> bytes,
                                                                             std::string_view& name, size_t& length) {
    // The size test comes first because the signature read and FromFixedPart touch the first 46
    // bytes unchecked. The outputs `name` and `length` are written only after both checks have
    // passed.
    if (bytes.size() < kFixedSize || BinaryReader::U32(bytes.data()) != kSignature) return std::nullopt;
    CentralDirectoryFileHeader h = FromFixedPart(bytes.data());
    // The name and a Zip64-capable extra field must be there; a short extra field is skipped,
    // as the comment is.
    size_t needed = kFixedSize + h.filenameLength + (h.extraFieldLength >= 5 ? h.extraFieldLength : 0);
    if (bytes.size() < needed) return std::nullopt;
    name = std::string_view(reinterpret_cast<const char*>(bytes.data()) + kFixedSize, h.filenameLength);
    if (h.extraFieldLength >= 5) h.ApplyZip64Extra(bytes.data() + kFixedSize + h.filenameLength, h.extraFieldLength);
    // A 9-byte name, 4-byte extra field and 5-byte comment give 46 + 9 + 4 + 5 = 64.
    length = kFixedSize + h.filenameLength + h.extraFieldLength + h.fileCommentLength;
    return h;
}

void CentralDirectoryFileHeader::ApplyZip64Extra(const uint8_t* extra, size_t size) {
    if (size < 5) return;
    if (BinaryReader::U16(extra) != kZip64ExtraId) return;
    // The field's own size, but never beyond the extra field area.
    size_t remaining = std::min<size_t>(BinaryReader::U16(extra + 2), size - 4);
    const uint8_t* p = extra + 4;
    auto take64 = [&](int64_t& field) {
        // A field that is not all ones consumes nothing; one that is keeps that value when fewer
        // than eight bytes remain.
        if (static_cast<uint64_t>(field) != kAllOnes32 || remaining < 8) return;
        field = static_cast<int64_t>(BinaryReader::U64(p));
        p += 8;
        remaining -= 8;
    };
    // The order matters, as the values are packed without labels. With only compressedSize and the
    // offset all ones and 16 bytes remaining, compressedSize takes the first eight and the offset
    // the next eight.
    take64(uncompressedSize);
    take64(compressedSize);
    take64(relativeOffsetOfLocalHeader);
    if (diskNumberStart == kAllOnes16 && remaining >= 4) diskNumberStart = static_cast<int32_t>(BinaryReader::U32(p));
}

}  // namespace KarvoSDK::Android
