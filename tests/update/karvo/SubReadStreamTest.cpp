// A read-only window over another stream.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/io/IoErrors.h"
#include "platform/io/MemoryStream.h"
#include "update/karvo/Errors.h"
#include "update/karvo/SubReadStream.h"

using engine::io::MemoryStream;
using engine::io::SeekOrigin;
using Karvo::SubReadStream;

namespace {

// A window over the bytes 0..99.
struct Watched {
    std::vector<uint8_t> bytes;
    // Not owned here: Make moves the stream into the window, so use this pointer only while the
    // stream returned by Make is alive.
    MemoryStream* base = nullptr;
    std::unique_ptr<SubReadStream> Make(int64_t start, int64_t size) {
        bytes.resize(100);
        // Each byte equals its own index, so a byte read through the window tells which base
        // offset it came from.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
        auto memory = std::make_unique<MemoryStream>(MemoryStream::ReadOnly(bytes));
        // Has to be taken before the move below, which leaves `memory` null.
        base = memory.get();
        return std::make_unique<SubReadStream>(std::move(memory), start, size);
    }
};

TEST(SubReadStreamTest, ReadsStopAtTheEndOfTheWindow) {
    Watched w;
    auto s = w.Make(20, 10);
    EXPECT_EQ(s->Position(), 0);
    EXPECT_EQ(s->Length(), 10);
    // Position 8 of 10 leaves two bytes, base offsets 28 and 29. The base itself goes on to 99, so
    // only the window can stop this read.
    s->SetPosition(8);
    uint8_t buf[100];
    EXPECT_EQ(s->Read(buf, 0, 100), 2);
    EXPECT_EQ(buf[0], 28);
    EXPECT_EQ(buf[1], 29);
    EXPECT_EQ(s->Read(buf, 0, 100), 0);
    // Past the end of the window: still no bytes, never a negative count.
    s->SetPosition(15);
    EXPECT_EQ(s->Read(buf, 0, 100), 0);
}

TEST(SubReadStreamTest, SeekOriginsAreRelativeToTheWindow) {
    Watched w;
    auto s = w.Make(20, 10);
    struct Case {
        int64_t offset;
        SeekOrigin origin;
        int64_t position;
        int firstByte;  // -1: nothing to read there
    };
    // The rows run in order on one stream, since a Current row starts from the position the row
    // before left: 3 + 2 = 5, and later 15 - 2 = 13.
    const Case kCases[] = {
        {3, SeekOrigin::Begin, 3, 23}, {2, SeekOrigin::Current, 5, 25}, {-4, SeekOrigin::End, 6, 26},
        {0, SeekOrigin::End, 10, -1},  {5, SeekOrigin::End, 15, -1},    {-2, SeekOrigin::Current, 13, -1},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(s->Seek(c.offset, c.origin), c.position);
        // The base has to move with the seek itself, not at the next read: window position 3 is
        // base position 23.
        EXPECT_EQ(w.base->Position(), c.position + 20);
        EXPECT_EQ(s->Position(), c.position);
        if (c.firstByte >= 0) {
            EXPECT_EQ(s->ReadByte(), c.firstByte);
            // ReadByte moved one byte on. Without this step back the next Current row would start
            // one too far.
            s->SetPosition(c.position);
        }
    }
}

TEST(SubReadStreamTest, ReadOnlyAndClosingTwiceIsHarmless) {
    Watched w;
    auto s = w.Make(0, 4);
    EXPECT_TRUE(s->CanRead());
    EXPECT_TRUE(s->CanSeek());
    EXPECT_FALSE(s->CanWrite());
    const uint8_t one[] = {1};
    EXPECT_THROW(s->Write(one), engine::io::NotSupportedException);
    EXPECT_THROW(s->WriteByte(1), engine::io::NotSupportedException);
    EXPECT_THROW(s->SetLength(2), engine::io::NotSupportedException);
    // Flush has an error type of its own, unlike the three writing calls above.
    EXPECT_THROW(s->Flush(), Karvo::NotImplementedException);
    s->Close();
    s->Close();
    EXPECT_FALSE(s->CanRead());
    EXPECT_THROW(s->ReadByte(), engine::io::ObjectDisposedException);
}

}  // namespace
