/*
 * Reads package records by filling a small buffer through ReadBytes and decoding it, so every
 * typed read shares one check for a record cut short.
 */
#include "update/android/BinaryReader.h"

#include "platform/io/IoErrors.h"
#include "update/karvo/Util.h"

namespace KarvoSDK::Android {

void BinaryReader::ReadBytes(uint8_t* out, size_t count) {
    size_t done = 0;
    while (done < count) {
        // ReadFile takes its count as an int, so large reads are split: 2.5 GiB becomes two pieces
        // of 1 GiB and one of 0.5 GiB.
        int piece = static_cast<int>(std::min<size_t>(count - done, 1 << 30));
        int got = Karvo::Util::ReadFile(stream_, out + done, piece);
        done += static_cast<size_t>(got);
        // A short piece counts as the end of the stream; done already includes it, so the message
        // gives the true total.
        if (got < piece)
            throw engine::io::EndOfStreamException("A package record is cut short: " + std::to_string(count) +
                                                   " bytes expected, " + std::to_string(done) + " found");
    }
}

std::string BinaryReader::ReadString(size_t count) {
    std::string s(count, '\0');
    ReadBytes(reinterpret_cast<uint8_t*>(s.data()), count);
    return s;
}

// The low byte comes first: bytes 0x34, 0x12 give 0x1234.
uint16_t BinaryReader::ReadUInt16() {
    uint8_t b[2];
    ReadBytes(b, 2);
    return U16(b);
}

uint32_t BinaryReader::ReadUInt32() {
    uint8_t b[4];
    ReadBytes(b, 4);
    return U32(b);
}

uint64_t BinaryReader::ReadUInt64() {
    uint8_t b[8];
    ReadBytes(b, 8);
    return U64(b);
}

void BinaryReader::Skip(int64_t count) { stream_.Seek(count, engine::io::SeekOrigin::Current); }

}  // namespace KarvoSDK::Android
