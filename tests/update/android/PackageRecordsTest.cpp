// Reading records from the back of a package and the Zip64 extra field, on hand-made bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/IoErrors.h"
#include "platform/io/MemoryStream.h"
#include "update/android/CentralDirectoryFileHeader.h"
#include "update/android/EOCD.h"
#include "update/android/Utility.h"

using engine::io::MemoryStream;
using KarvoSDK::Android::BinaryReader;
using KarvoSDK::Android::CentralDirectoryFileHeader;
using KarvoSDK::Android::Utility;

namespace {

// Each test builds its bytes in memory, wraps them in a MemoryStream and checks both the answer
// and where the stream is left. WithSignaturesAt makes input for the backward signature scan and
// Extra makes Zip64 extra fields. The array holds the four signature bytes in file order, which
// read as a little-endian number are the 0x06054b50 the scan is asked for.
const uint8_t kSignature[] = {0x50, 0x4b, 0x05, 0x06};

// The filler 0xAA shares no byte with the signature, so a match can come only from a planted copy.
// A position must leave room for four bytes: in 100 bytes, 96 is the last that fits.
std::vector<uint8_t> WithSignaturesAt(size_t size, std::vector<size_t> positions) {
    std::vector<uint8_t> bytes(size, 0xAA);
    for (size_t p : positions)
        std::copy(std::begin(kSignature), std::end(kSignature), bytes.begin() + static_cast<long>(p));
    return bytes;
}

TEST(PackageRecordsTest, ReadFileBackwardReadsWhatLiesBeforeThePosition) {
    std::vector<uint8_t> bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MemoryStream s(bytes);
    uint8_t buf[8] = {};
    s.SetPosition(6);
    EXPECT_EQ(Utility::ReadFileBackward(s, buf, 4), 4);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), (std::vector<uint8_t>{2, 3, 4, 5}));
    // The position ends at the start of what was read, so repeated calls walk towards the start of
    // the file.
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(Utility::ReadFileBackward(s, buf, 8), 2);  // only two bytes before
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(Utility::ReadFileBackward(s, buf, 8), 0);
}

TEST(PackageRecordsTest, SignatureScanFindsTheLastOccurrenceAlsoAcrossWindowEdges) {
    // The scan reads 32-byte windows from the end: a 100-byte file splits at 68, 36 and 4.
    struct Case {
        std::vector<size_t> at;
        int64_t found;
    };
    // A signature at 66 covers 66 to 69 and straddles the edge at 68; 67 and 65 split it one to
    // three and three to one. 34 and 2 straddle 36 and 4.
    const Case kCases[] = {
        {{96}, 96}, {{0}, 0}, {{66}, 66}, {{67}, 67}, {{65}, 65}, {{34}, 34}, {{2}, 2}, {{10, 50}, 50}, {{50, 10}, 50},
    };
    for (const Case& c : kCases) {
        MemoryStream s(WithSignaturesAt(100, c.at));
        s.Seek(0, engine::io::SeekOrigin::End);
        ASSERT_TRUE(Utility::SeekSignatureBackward(s, 0x06054b50)) << c.at[0];
        EXPECT_EQ(s.Position(), c.found);
    }
    MemoryStream none(WithSignaturesAt(100, {}));
    none.Seek(0, engine::io::SeekOrigin::End);
    EXPECT_FALSE(Utility::SeekSignatureBackward(none, 0x06054b50));
    // Only what lies before the position is scanned.
    MemoryStream before(WithSignaturesAt(100, {60}));
    // The signature covers 60 to 63, so stopping at 63 hides its last byte.
    before.SetPosition(63);
    EXPECT_FALSE(Utility::SeekSignatureBackward(before, 0x06054b50));
}

// The declared size is given apart from the values, so a case can claim fewer bytes than it holds.
std::vector<uint8_t> Extra(uint16_t id, std::vector<uint64_t> values, uint16_t declaredSize, bool disk32 = false) {
    std::vector<uint8_t> e;
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) e.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(id, 2);
    put(declaredSize, 2);
    for (uint64_t v : values) put(v, 8);
    if (disk32) put(7, 4);
    return e;
}

TEST(PackageRecordsTest, Zip64ExtraReplacesOnlyAllOnesFieldsInOrder) {
    constexpr int64_t kOnes = 0xFFFFFFFF;
    struct Case {
        const char* what;
        int64_t uncompressed, compressed, offset;
        std::vector<uint8_t> extra;
        int64_t wantUncompressed, wantCompressed, wantOffset;
    };
    // In the too short case 12 declared bytes give the first value 8 and leave 4, so the
    // compressed size keeps its all-ones mark.
    const Case kCases[] = {
        {"all three", kOnes, kOnes, kOnes, Extra(1, {10, 20, 30}, 24), 10, 20, 30},
        {"only the compressed size", 5, kOnes, 9, Extra(1, {20}, 8), 5, 20, 9},
        {"only the offset", 5, 6, kOnes, Extra(1, {30}, 8), 5, 6, 30},
        {"field too short for the second value", kOnes, kOnes, 9, Extra(1, {10, 20}, 12), 10, kOnes, 9},
        {"another id", kOnes, kOnes, 9, Extra(0x5455, {10, 20}, 16), kOnes, kOnes, 9},
        {"area under 5 bytes", kOnes, 1, 1, {1, 0, 0, 0}, kOnes, 1, 1},
    };
    for (const Case& c : kCases) {
        CentralDirectoryFileHeader h;
        h.uncompressedSize = c.uncompressed;
        h.compressedSize = c.compressed;
        h.relativeOffsetOfLocalHeader = c.offset;
        h.ApplyZip64Extra(c.extra.data(), c.extra.size());
        EXPECT_EQ(h.uncompressedSize, c.wantUncompressed) << c.what;
        EXPECT_EQ(h.compressedSize, c.wantCompressed) << c.what;
        EXPECT_EQ(h.relativeOffsetOfLocalHeader, c.wantOffset) << c.what;
    }
    // The disk number is marked by 16 one bits, yet its replacement takes four bytes.
    CentralDirectoryFileHeader disk;
    disk.diskNumberStart = 0xFFFF;
    std::vector<uint8_t> e = Extra(1, {}, 4, true);
    disk.ApplyZip64Extra(e.data(), e.size());
    EXPECT_EQ(disk.diskNumberStart, 7);
}

TEST(PackageRecordsTest, RecordsAnswerNothingForAnotherSignatureAndFailWhenCutShort) {
    std::vector<uint8_t> other{0x50, 0x4b, 0x03, 0x04, 0, 0};
    MemoryStream s(other);
    BinaryReader reader(s);
    EXPECT_FALSE(KarvoSDK::Android::EOCD::Read(reader).has_value());
    // The signature matches here, so running out of bytes is an error and no longer "not this
    // record".
    std::vector<uint8_t> cut{0x50, 0x4b, 0x05, 0x06, 0, 0};
    MemoryStream c(cut);
    BinaryReader cutReader(c);
    EXPECT_THROW(KarvoSDK::Android::EOCD::Read(cutReader), engine::io::EndOfStreamException);
}

}  // namespace
