// MemoryStream kinds: expandable storage versus a fixed window over a caller's buffer.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/io/IoErrors.h"
#include "platform/io/MemoryStream.h"

namespace engine::io {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks the two ways a MemoryStream can hold its bytes: storage it owns and can enlarge, and a
// window over memory that belongs to the caller. Tests of the first kind look at growth, copying,
// limits and what remains after closing. Tests of the second kind compare the caller's array
// directly, since writes must land there and refused ones must leave it alone. The last test moves
// an owning stream and inspects both objects.
TEST(MemoryStreamExpandable, GrowsAndReportsCapacity) {
    MemoryStream s(4);
    EXPECT_TRUE(s.IsExpandable());
    EXPECT_EQ(s.Capacity(), 4);
    EXPECT_EQ(s.Length(), 0);
    Bytes data(1000, 7);
    s.Write(data);
    EXPECT_EQ(s.Length(), 1000);
    EXPECT_GE(s.Capacity(), 1000);
    s.SetCapacity(1000);
    EXPECT_EQ(s.Capacity(), 1000);
    // Capacity may shrink to exactly the length, 1000, but one less would cut off data and is
    // refused.
    EXPECT_THROW(s.SetCapacity(999), ArgumentOutOfRangeException);
    EXPECT_EQ(s.ToArray(), data);
}

TEST(MemoryStreamExpandable, StartsWithACopyAtPositionZero) {
    Bytes initial{1, 2, 3};
    MemoryStream s(initial);
    initial[0] = 9;  // the stream owns its own copy
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.ReadByte(), 1);
    // Position 3 is the end of the three bytes, so the write appends and the length becomes 4.
    s.SetPosition(3);
    s.WriteByte(4);
    EXPECT_EQ(s.ToArray(), (Bytes{1, 2, 3, 4}));
}

TEST(MemoryStreamExpandable, StaleBytesBeyondTheLengthNeverReappear) {
    MemoryStream s;
    s.Write(Bytes{1, 2, 3, 4, 5, 6});
    s.SetLength(2);
    s.SetPosition(4);  // capacity still holds 5, 6 behind the length
    // Writing at 4 while the length is 2 extends the length to 5. Offsets 2 and 3 held 3 and 4
    // before the cut, so the gap has to be cleared, not just uncovered.
    s.WriteByte(9);
    EXPECT_EQ(s.ToArray(), (Bytes{1, 2, 0, 0, 9}));
}

TEST(MemoryStreamExpandable, ToArrayAndGetBufferSurviveClose) {
    MemoryStream s;
    s.Write(Bytes{5, 6});
    // Closing ends stream use, so Capacity throws, but the written bytes can still be collected.
    s.Close();
    EXPECT_EQ(s.ToArray(), (Bytes{5, 6}));
    EXPECT_EQ(s.GetBuffer().size(), 2u);
    EXPECT_THROW(s.Capacity(), ObjectDisposedException);
}

TEST(MemoryStreamExpandable, RefusesToGrowBeyondItsLimit) {
    MemoryStream s;
    // Going past the limit is a bad argument for a position but an IOException for a length;
    // neither call changes the length.
    EXPECT_THROW(s.SetPosition(MemoryStream::kMaxLength + 1), ArgumentOutOfRangeException);
    EXPECT_THROW(s.SetLength(MemoryStream::kMaxLength + 1), IOException);
    EXPECT_EQ(s.Length(), 0);
}

TEST(MemoryStreamFixed, WritesIntoTheCallersBufferAndNeverGrows) {
    std::array<uint8_t, 6> buffer{'a', 'b', 'c', 'd', 'e', 'f'};
    MemoryStream s(buffer, true);
    EXPECT_FALSE(s.IsExpandable());
    EXPECT_EQ(s.Length(), 6);
    EXPECT_EQ(s.Capacity(), 6);
    s.SetPosition(1);
    s.Write(Bytes{'X', 'Y'});
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "aXYdef");

    // One byte of room is left at position 5, so a two-byte write must be refused as a whole
    // instead of storing its first byte.
    s.SetPosition(5);
    EXPECT_THROW(s.Write(Bytes{1, 2}), NotSupportedException);
    EXPECT_THROW(s.SetLength(7), NotSupportedException);
    EXPECT_THROW(s.SetCapacity(10), NotSupportedException);
    EXPECT_EQ(s.Length(), 6);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "aXYdef") << "a refused write changes nothing";
    // The refused write left the position at 5, so this fills the last byte. The next one would
    // land at 6, beyond the buffer, and is refused.
    s.WriteByte('!');
    EXPECT_THROW(s.WriteByte('?'), NotSupportedException);
    EXPECT_EQ(buffer[5], '!');
}

TEST(MemoryStreamFixed, ShrinksAndRegrowsWithZerosInsideTheBuffer) {
    std::array<uint8_t, 5> buffer{1, 2, 3, 4, 5};
    MemoryStream s(buffer, true);
    s.SetLength(2);
    EXPECT_EQ(s.ToArray(), (Bytes{1, 2}));
    // Position 4 lies past the length of 2 but still inside the five-byte buffer, so the stream
    // may regrow up to there.
    s.SetPosition(4);
    s.WriteByte(9);  // gap 2..3 must be zeroed in the caller's memory
    EXPECT_EQ(s.ToArray(), (Bytes{1, 2, 0, 0, 9}));
    EXPECT_EQ(buffer, (std::array<uint8_t, 5>{1, 2, 0, 0, 9}));
}

TEST(MemoryStreamFixed, ReadOnlyKinds) {
    std::array<uint8_t, 3> buffer{1, 2, 3};
    const std::array<uint8_t, 3> constant{4, 5, 6};
    MemoryStream notWritable(buffer, false);
    MemoryStream overConst = MemoryStream::ReadOnly(constant);
    // Pointers let one loop run the same checks on both streams without copying or moving them.
    for (MemoryStream* s : {&notWritable, &overConst}) {
        EXPECT_TRUE(s->CanRead());
        EXPECT_TRUE(s->CanSeek());
        EXPECT_FALSE(s->CanWrite());
        EXPECT_THROW(s->WriteByte(0), NotSupportedException);
        EXPECT_THROW(s->SetLength(1), NotSupportedException);
        // Getting all three bytes shows that the refused calls changed neither the position nor
        // the length.
        EXPECT_EQ(s->ReadToEnd().size(), 3u);
    }
    // Comparing addresses, not contents, is what proves the stream looks at the caller's own
    // array.
    EXPECT_EQ(overConst.GetBuffer().data(), constant.data()) << "no copy is made";
    EXPECT_EQ(buffer, (std::array<uint8_t, 3>{1, 2, 3}));
}

TEST(MemoryStreamMove, TheMovedFromStreamIsClosedAndEmpty) {
    MemoryStream a;
    a.Write(Bytes{1, 2, 3});
    MemoryStream b(std::move(a));
    // Using the source after the move is deliberate: it must be left closed and empty, while the
    // position of 3 goes to the new stream along with the bytes.
    EXPECT_TRUE(a.IsClosed());
    EXPECT_TRUE(a.ToArray().empty());
    EXPECT_EQ(b.Position(), 3);
    EXPECT_EQ(b.ToArray(), (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace engine::io
