// The behaviour every seekable, writable stream shares, checked on each kind we have: the same
// cases run on an expandable MemoryStream and on FileStreams with the default, a tiny and no
// buffer (the tiny one puts buffer edges inside every case).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/FileStream.h"
#include "platform/io/IoErrors.h"
#include "platform/io/MemoryStream.h"
#include "tests/support/TempDir.h"

namespace engine::io {
namespace {

using Bytes = std::vector<uint8_t>;

struct StreamKind {
    // Becomes part of the generated test name, so it must be unique and hold nothing but letters,
    // digits or underscores.
    std::string name;
    // The directory is handed in because the file kinds need somewhere to put their file; the
    // memory kind ignores it.
    std::function<std::unique_ptr<Stream>(const testing_support::TempDir&)> make;
};

// Create mode starts from an empty file, and ReadWrite is needed because the cases read back what
// they wrote through the same stream.
std::unique_ptr<Stream> MakeFile(const testing_support::TempDir& dir, int bufferSize) {
    return std::make_unique<FileStream>(dir / "s.bin", FileMode::Create, FileAccess::ReadWrite, FileShare::Read,
                                        bufferSize);
}

// With the 4-byte buffer even "hello" does not fit at once, so reads, seeks and cuts meet a buffer
// edge in the middle of the data.
const StreamKind kKinds[] = {
    {"Memory", [](const testing_support::TempDir&) { return std::make_unique<MemoryStream>(); }},
    {"FileBuffered", [](const testing_support::TempDir& d) { return MakeFile(d, FileStream::kDefaultBufferSize); }},
    {"FileBuffer4", [](const testing_support::TempDir& d) { return MakeFile(d, 4); }},
    {"FileUnbuffered", [](const testing_support::TempDir& d) { return MakeFile(d, 0); }},
};

class StreamContract : public ::testing::TestWithParam<StreamKind> {
protected:
    // GetParam is the kind this test instance runs for, so each test starts with a new, empty
    // stream in its own directory.
    void SetUp() override { stream = GetParam().make(dir); }

    // Writes at the current position and leaves the stream just behind the text; the cases rely on
    // that for their next relative step.
    void WriteText(const std::string& text) {
        stream->Write(reinterpret_cast<const uint8_t*>(text.data()), 0, static_cast<int>(text.size()));
    }
    // Moves the stream: afterwards the position is at the end, so a case that checks Position must
    // do so before calling this.
    Bytes ReadAllFromStart() {
        stream->SetPosition(0);
        return stream->ReadToEnd();
    }

    // Declared before the stream on purpose: members are destroyed in reverse order, so the stream
    // goes before the directory that holds its file.
    testing_support::TempDir dir;
    std::unique_ptr<Stream> stream;
};

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST_P(StreamContract, ReadsShortAtTheEndThenZero) {
    WriteText("hello");
    // From position 2 of 5 a request for 16 bytes yields 3. A short read is no error; the end
    // shows as 0 from Read and -1 from ReadByte.
    stream->SetPosition(2);
    uint8_t buf[16] = {};
    EXPECT_EQ(stream->Read(buf, 0, 16), 3);
    EXPECT_EQ(std::string(buf, buf + 3), "llo");
    EXPECT_EQ(stream->Read(buf, 0, 16), 0);
    EXPECT_EQ(stream->ReadByte(), -1);
    EXPECT_EQ(stream->Position(), 5);
}

TEST_P(StreamContract, ReadByteAndWriteByteMoveOneAtATime) {
    // Writes 200 to 209. Seeking 3 back from the end lands on index 7, so the read gives 207, the
    // write replaces 208 at index 8, and the next read gives 209 without a seek in between.
    for (int i = 0; i < 10; ++i) stream->WriteByte(static_cast<uint8_t>(200 + i));
    EXPECT_EQ(stream->Length(), 10);
    stream->Seek(-3, SeekOrigin::End);
    EXPECT_EQ(stream->ReadByte(), 207);
    stream->WriteByte(1);  // overwrite byte 8 after a read
    EXPECT_EQ(stream->ReadByte(), 209);
    EXPECT_EQ(stream->ReadByte(), -1);
    EXPECT_EQ(ReadAllFromStart(), (Bytes{200, 201, 202, 203, 204, 205, 206, 207, 1, 209}));
}

TEST_P(StreamContract, ReadIntoOffsetLeavesTheRestOfTheBufferAlone) {
    WriteText("abc");
    stream->SetPosition(0);
    // The filler shows stray writes: offset 2 and count 3 may touch indexes 2 to 4, so both ends
    // must still hold 'x'.
    uint8_t buf[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(stream->Read(std::span<uint8_t>(buf), 2, 3), 3);
    EXPECT_EQ(std::string(buf, buf + 6), "xxabcx");
}

TEST_P(StreamContract, SeekReturnsTheNewPositionFromEachOrigin) {
    WriteText("0123456789");
    EXPECT_EQ(stream->Seek(3, SeekOrigin::Begin), 3);
    EXPECT_EQ(stream->Seek(4, SeekOrigin::Current), 7);
    EXPECT_EQ(stream->Seek(-2, SeekOrigin::Current), 5);
    EXPECT_EQ(stream->Seek(-1, SeekOrigin::End), 9);
    EXPECT_EQ(stream->ReadByte(), '9');
    // A position behind the end is allowed: 10 + 5 = 15, while the length stays 10 until something
    // is written there.
    EXPECT_EQ(stream->Seek(5, SeekOrigin::End), 15);
    EXPECT_EQ(stream->Length(), 10) << "seeking alone must not extend";
}

TEST_P(StreamContract, SeekBeforeTheStartThrowsAndKeepsThePosition) {
    WriteText("0123");
    stream->SetPosition(2);
    // From position 2 this would land on -1, and the next line on 4 - 5 = -1. The target is what
    // gets checked, not the sign of the offset.
    EXPECT_THROW(stream->Seek(-3, SeekOrigin::Current), ArgumentOutOfRangeException);
    EXPECT_THROW(stream->Seek(-5, SeekOrigin::End), ArgumentOutOfRangeException);
    EXPECT_THROW(stream->Seek(-1, SeekOrigin::Begin), ArgumentOutOfRangeException);
    EXPECT_THROW(stream->SetPosition(-1), ArgumentOutOfRangeException);
    EXPECT_EQ(stream->Position(), 2);
}

TEST_P(StreamContract, WritePastTheEndFillsTheGapWithZeros) {
    WriteText("ab");
    // Three past the end of two bytes is position 5, so indexes 2 to 4 become the gap and the
    // length ends at 5 + 2 = 7.
    stream->Seek(3, SeekOrigin::End);
    WriteText("cd");
    EXPECT_EQ(stream->Length(), 7);
    EXPECT_EQ(ReadAllFromStart(), (Bytes{'a', 'b', 0, 0, 0, 'c', 'd'}));
}

TEST_P(StreamContract, ShrinkThenGrowReadsZerosNotTheOldBytes) {
    WriteText("abcdefgh");
    stream->SetLength(3);
    EXPECT_EQ(stream->Position(), 3) << "a position past the new end moves to the end";
    EXPECT_EQ(stream->Length(), 3);
    // The bytes 'd' to 'f' were cut off and must not come back when the length returns to 6, even
    // if the storage behind the stream still held them.
    stream->SetLength(6);
    EXPECT_EQ(stream->Position(), 3) << "growing leaves the position alone";
    EXPECT_EQ(ReadAllFromStart(), (Bytes{'a', 'b', 'c', 0, 0, 0}));
    // Now a gap made by a write: the length is 6, so indexes 6 and 7 fill with zeros and 'z' lands
    // at 8.
    stream->SetPosition(8);
    WriteText("z");
    EXPECT_EQ(ReadAllFromStart(), (Bytes{'a', 'b', 'c', 0, 0, 0, 0, 0, 'z'}));
}

TEST_P(StreamContract, SetLengthInsidePendingDataKeepsAnEarlierPosition) {
    WriteText("abcdef");
    // No Flush comes before the cut, so a buffered stream may still hold these bytes itself.
    // Position 1 lies inside the new length of 4 and must stay, which makes "X" replace 'b'.
    stream->SetPosition(1);
    stream->SetLength(4);
    EXPECT_EQ(stream->Position(), 1);
    WriteText("X");
    EXPECT_EQ(ReadAllFromStart(), B("aXcd"));
}

TEST_P(StreamContract, LengthCountsBytesNotYetFlushed) {
    WriteText("abc");
    // Asking for the size of the file alone could miss bytes that are still in the buffer; the
    // second check repeats this after a move back into them.
    EXPECT_EQ(stream->Length(), 3);
    stream->SetPosition(1);
    EXPECT_EQ(stream->Length(), 3);
}

TEST_P(StreamContract, CopyToCopiesFromThePositionToTheEnd) {
    WriteText("skip-copied");
    stream->SetPosition(5);
    MemoryStream out;
    // Six bytes remain from position 5, twice the 3 passed here, so that argument does not limit
    // the total and the copy has to go round more than once.
    stream->CopyTo(out, 3);
    EXPECT_EQ(out.ToArray(), B("copied"));
    EXPECT_EQ(stream->Position(), 11);
}

struct BadRange {
    const char* name;
    int offset;
    int count;
};

TEST_P(StreamContract, BadRangesAreArgumentErrorsOnReadAndWrite) {
    // The buffer has 4 bytes. 3 + 2 is one too many, an offset of 5 is refused even for no bytes,
    // and 1 + 0x7fffffff does not fit an int, so a check that simply adds the two would overflow.
    const BadRange cases[] = {
        {"negative offset", -1, 1}, {"negative count", 0, -1}, {"count past end", 0, 5},
        {"offset past end", 5, 0},  {"sum past end", 3, 2},    {"huge sum", 1, 0x7fffffff},
    };
    // Leaves length and position at 4, the values compared after all the refused calls.
    WriteText("data");
    uint8_t buf[4] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(stream->Read(std::span<uint8_t>(buf), c.offset, c.count), ArgumentOutOfRangeException);
        EXPECT_THROW(stream->Write(std::span<const uint8_t>(buf), c.offset, c.count), ArgumentOutOfRangeException);
    }
    EXPECT_THROW(stream->Read(nullptr, 0, 1), ArgumentException);
    EXPECT_THROW(stream->Write(nullptr, 0, 1), ArgumentException);
    EXPECT_THROW(stream->SetLength(-1), ArgumentOutOfRangeException);
    EXPECT_EQ(stream->Length(), 4) << "a refused call must not change the stream";
    EXPECT_EQ(stream->Position(), 4);
}

TEST_P(StreamContract, EveryOperationAfterCloseIsObjectDisposed) {
    WriteText("abc");
    stream->Close();
    stream->Close();  // idempotent
    // The capability questions still answer after Close, with false, where the operations below
    // throw.
    EXPECT_FALSE(stream->CanRead());
    EXPECT_FALSE(stream->CanWrite());
    EXPECT_FALSE(stream->CanSeek());
    uint8_t buf[2] = {};
    MemoryStream other;
    // Wrapped as callables so that one loop can run them and name the one that failed. The last
    // entry has the closed stream as the target, and it must be refused although the source is
    // empty.
    const std::pair<const char*, std::function<void()>> ops[] = {
        {"Read", [&] { stream->Read(buf, 0, 1); }},
        {"ReadByte", [&] { stream->ReadByte(); }},
        {"Write", [&] { stream->Write(buf, 0, 1); }},
        {"WriteByte", [&] { stream->WriteByte(1); }},
        {"Seek", [&] { stream->Seek(0, SeekOrigin::Begin); }},
        {"Position", [&] { stream->Position(); }},
        {"SetPosition", [&] { stream->SetPosition(0); }},
        {"Length", [&] { stream->Length(); }},
        {"SetLength", [&] { stream->SetLength(0); }},
        {"Flush", [&] { stream->Flush(); }},
        {"CopyTo", [&] { stream->CopyTo(other); }},
        {"CopyTo into it", [&] { other.CopyTo(*stream); }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        EXPECT_THROW(op(), ObjectDisposedException);
    }
}

// Runs the contract once per kind, with the kind's name instead of an index in the test name.
INSTANTIATE_TEST_SUITE_P(AllKinds, StreamContract, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return info.param.name; });

// A read-only stream that hands out at most `chunk` bytes per Read, as a network or window
// stream may: the helpers that need "all of it" must loop.
class TrickleStream final : public Stream {
public:
    TrickleStream(Bytes data, int chunk) : data_(std::move(data)), chunk_(chunk) {}
    // Closing has to start here: once the base destructor runs, virtual calls no longer reach this
    // class's overrides.
    ~TrickleStream() override { CloseFromDestructor(); }

protected:
    bool CanReadCore() const override { return true; }
    bool CanWriteCore() const override { return false; }
    bool CanSeekCore() const override { return false; }
    // Gives the smallest of the request, the chunk and what is left. With 1000 bytes and a chunk
    // of 3 that is 333 reads of 3, one of 1, then 0, which tells the caller the data has ended.
    int ReadCore(uint8_t* out, int count) override {
        int n = std::min({count, chunk_, static_cast<int>(data_.size() - pos_)});
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(pos_), n, out);
        pos_ += static_cast<size_t>(n);
        return n;
    }

private:
    Bytes data_;
    int chunk_;
    size_t pos_ = 0;
};

TEST(StreamHelpers, LoopOverShortReads) {
    Bytes data(1000);
    // Neighbouring bytes differ and the pattern repeats only after 256, so a chunk that is lost,
    // doubled or out of place shows up in the comparison.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);

    TrickleStream a(data, 3);
    EXPECT_EQ(a.ReadToEnd(), data);

    TrickleStream b(data, 7);
    MemoryStream copy;
    // 64 is more than the 7 bytes a read can give, so a partly filled copy buffer must not be
    // taken for the end.
    b.CopyTo(copy, 64);
    EXPECT_EQ(copy.ToArray(), data);

    TrickleStream c(data, 5);
    // One byte fewer than the stream holds. The single byte left cannot fill the two asked for
    // next, and that shortage must throw rather than return a partial result.
    Bytes exact(999);
    c.ReadExactly(exact);
    EXPECT_TRUE(std::equal(exact.begin(), exact.end(), data.begin()));
    Bytes two(2);
    EXPECT_THROW(c.ReadExactly(two), EndOfStreamException);
}

TEST(StreamHelpers, CapabilitiesTheStreamLacksAreNotSupported) {
    TrickleStream s(Bytes{1, 2, 3}, 8);
    uint8_t b = 0;
    EXPECT_THROW(s.Write(&b, 0, 1), NotSupportedException);
    EXPECT_THROW(s.WriteByte(1), NotSupportedException);
    EXPECT_THROW(s.Length(), NotSupportedException);
    EXPECT_THROW(s.Position(), NotSupportedException);
    EXPECT_THROW(s.Seek(0, SeekOrigin::Begin), NotSupportedException);
    EXPECT_THROW(s.SetLength(0), NotSupportedException);
    MemoryStream target;
    // The target's lack of writing is reported even though the source has nothing to copy.
    EXPECT_THROW(target.CopyTo(s), NotSupportedException);
    // The refused calls must not have used up any data, so the first byte is still next.
    EXPECT_EQ(s.ReadByte(), 1);
}

}  // namespace
}  // namespace engine::io
