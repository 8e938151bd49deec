// FileStream behaviour beyond the common stream contract: Append limits, access misuse,
// sharing locks, buffering visibility, folders and pipes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/io/File.h"
#include "platform/io/FileStream.h"
#include "platform/io/IoErrors.h"
#include "tests/support/TempDir.h"

namespace engine::io {
namespace {

using Bytes = std::vector<uint8_t>;

// Drives a FileStream on a real temp file and checks the result from outside the stream, mostly by
// reading the file back through the fixture's folder. The fixture supplies a fresh folder and a
// path in it for each test, and two small helpers turn text into bytes and a thrown error into its
// message. Because content is compared on disk, the tests depend on when a stream is flushed,
// closed or destroyed; several use an inner scope to force that moment before they look at the
// file.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Returns the message of the IoError that f throws, so a test can search its text. If nothing is
// thrown the fixed text comes back and the search fails; an exception of another type passes
// through to gtest.
std::string What(const std::function<void()>& f) {
    try {
        f();
    } catch (const IoError& e) {
        return e.what();
    }
    return "(no error)";
}

class FileStreamTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Built from dir, so dir has to stay declared above it: members are initialised in declaration
    // order. The file itself does not exist until a test creates it.
    std::string path = dir / "f.bin";
};

TEST_F(FileStreamTest, AppendCannotReachBackIntoTheOldBytes) {
    dir.Write("f.bin", "old");
    FileStream s(path, FileMode::Append);
    s.Write(B("new"));
    // The three old bytes make 3 the lowest position and length this stream may reach, so 2 is
    // refused in both calls.
    EXPECT_THROW(s.Seek(2, SeekOrigin::Begin), IOException);
    EXPECT_THROW(s.SetLength(2), IOException);
    EXPECT_EQ(s.Position(), 6) << "a refused seek keeps the position";
    s.Seek(3, SeekOrigin::Begin);  // the start of what this stream wrote is fine
    // "N" replaces the byte at offset 3, turning "oldnew" into "oldNew"; cutting to length 5 then
    // drops the "w" and leaves "oldNe".
    s.Write(B("N"));
    s.SetLength(5);
    s.Close();
    EXPECT_EQ(dir.Read("f.bin"), "oldNe");
}

TEST_F(FileStreamTest, ReadOnlyAndWriteOnlyRefuseTheOtherDirection) {
    dir.Write("f.bin", "abc");
    uint8_t b = 0;
    {
        FileStream r(path, FileMode::Open, FileAccess::Read);
        EXPECT_FALSE(r.CanWrite());
        EXPECT_THROW(r.Write(&b, 0, 1), NotSupportedException);
        EXPECT_THROW(r.WriteByte(1), NotSupportedException);
        EXPECT_THROW(r.SetLength(0), NotSupportedException);
        EXPECT_NE(What([&] { r.WriteByte(1); }).find(path), std::string::npos);
        EXPECT_EQ(r.ReadByte(), 'a');
    }
    {
        FileStream w(path, FileMode::Open, FileAccess::Write);
        EXPECT_FALSE(w.CanRead());
        EXPECT_THROW(w.Read(&b, 0, 1), NotSupportedException);
        EXPECT_THROW(w.ReadByte(), NotSupportedException);
        EXPECT_THROW(w.ReadToEnd(), NotSupportedException);
    }
    // Read only after both streams are destroyed, so a refused write that had slipped into a
    // buffer would show up here.
    EXPECT_EQ(dir.Read("f.bin"), "abc");
}

struct ShareCase {
    FileShare first;
    FileShare second;
    bool conflict;
};

TEST_F(FileStreamTest, FileShareNoneExcludesEveryOtherStream) {
    // A conflict arises when either side asks for None, in whichever order they open. The last row
    // shows that the other values do not exclude each other: the first stream shares only Write,
    // yet a second one may open for reading and writing.
    const ShareCase cases[] = {
        {FileShare::None, FileShare::None, true},   {FileShare::None, FileShare::ReadWrite, true},
        {FileShare::Read, FileShare::None, true},   {FileShare::ReadWrite, FileShare::None, true},
        {FileShare::Read, FileShare::Read, false},  {FileShare::Read, FileShare::ReadWrite, false},
        {FileShare::Write, FileShare::Read, false},
    };
    dir.Write("f.bin", "keep");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.first)) + " then " + std::to_string(static_cast<int>(c.second)));
        FileStream first(path, FileMode::Open, FileAccess::Read, c.first);
        if (c.conflict) {
            std::string message =
                What([&] { FileStream second(path, FileMode::Open, FileAccess::ReadWrite, c.second); });
            EXPECT_NE(message.find("in use"), std::string::npos) << message;
            EXPECT_NE(message.find(path), std::string::npos) << message;
            // The second stream only wants to read here, which shows that the exclusion does not
            // depend on its access.
            EXPECT_THROW(FileStream(path, FileMode::Open, FileAccess::Read, c.second), IOException);
        } else {
            EXPECT_NO_THROW(FileStream(path, FileMode::Open, FileAccess::ReadWrite, c.second));
        }
        // The first stream must be closed before the next open, or the conflict rows would be
        // refused again.
        first.Close();
        EXPECT_NO_THROW(FileStream(path, FileMode::Open, FileAccess::Read, c.second)) << "closing releases the lock";
    }
}

TEST_F(FileStreamTest, RefusedCreateLeavesALockedFileIntact) {
    dir.Write("f.bin", "precious");
    FileStream owner(path, FileMode::Open, FileAccess::ReadWrite, FileShare::None);
    // Create and Truncate both empty an existing file, so the lock has to be checked before the
    // file is cut. If the cut came first, the open would still throw but the last line would find
    // the content gone.
    EXPECT_THROW(FileStream(path, FileMode::Create, FileAccess::Write), IOException);
    EXPECT_THROW(FileStream(path, FileMode::Truncate, FileAccess::Write), IOException);
    EXPECT_THROW(File::ReadAllBytes(path), IOException);
    owner.Close();
    EXPECT_EQ(dir.Read("f.bin"), "precious");
}

TEST_F(FileStreamTest, BufferedWritesReachTheFileOnFlushAndOnDestruction) {
    {
        // Uses the default buffer size, which must exceed three bytes for the first check to find
        // the file still empty.
        FileStream w(path, FileMode::Create, FileAccess::Write);
        w.Write(B("abc"));
        EXPECT_EQ(dir.Read("f.bin"), "") << "small writes wait in the buffer";
        w.Flush();
        EXPECT_EQ(dir.Read("f.bin"), "abc");
        w.Write(B("def"));
        w.Flush(true);
        EXPECT_EQ(dir.Read("f.bin"), "abcdef");
        // Left without a flush, so only the end of the scope can bring these bytes to the file.
        w.Write(B("ghi"));
    }
    EXPECT_EQ(dir.Read("f.bin"), "abcdefghi") << "the destructor closes and flushes";
}

TEST_F(FileStreamTest, ReadSeesItsOwnPendingWrites) {
    FileStream s(path, FileMode::Create, FileAccess::ReadWrite);
    s.Write(B("0123456789"));
    s.SetPosition(2);
    s.Write(B("AB"));  // pending, inside bytes already written out
    s.SetPosition(0);
    // The read starts at 0 and runs across offsets 2 and 3, where "AB" was just written. Serving
    // it from the older bytes alone would return "0123456789".
    EXPECT_EQ(s.ReadToEnd(), B("01AB456789"));
}

TEST_F(FileStreamTest, AFolderIsNotAFile) {
    std::string folder = dir / "sub";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    EXPECT_THROW(FileStream(folder, FileMode::Open, FileAccess::Read), UnauthorizedAccessException);
    EXPECT_THROW(FileStream(folder, FileMode::OpenOrCreate, FileAccess::ReadWrite), UnauthorizedAccessException);
}

TEST_F(FileStreamTest, UnreadableFileIsUnauthorizedAccess) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    dir.Write("f.bin", "secret");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    EXPECT_THROW(FileStream(path, FileMode::Open, FileAccess::Read), UnauthorizedAccessException);
}

TEST_F(FileStreamTest, BadConstructionArguments) {
    EXPECT_THROW(FileStream("", FileMode::Open), ArgumentException);
    EXPECT_THROW(FileStream(path, FileMode::Create, FileAccess::Write, FileShare::Read, -1),
                 ArgumentOutOfRangeException);
    // The mode was Create, so this shows that the negative buffer size was rejected before a file
    // was made.
    EXPECT_FALSE(File::Exists(path));
}

TEST_F(FileStreamTest, APipeStreamsButCannotSeek) {
    std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Read-write keeps the open from waiting for a second party.
    FileStream s(fifo, FileMode::Open, FileAccess::ReadWrite);
    EXPECT_FALSE(s.CanSeek());
    EXPECT_THROW(s.Position(), NotSupportedException);
    EXPECT_THROW(s.Length(), NotSupportedException);
    EXPECT_THROW(s.Seek(0, SeekOrigin::Begin), NotSupportedException);
    // The same stream is both ends of the pipe, so "ping" has to leave the write buffer before the
    // read looks for it. The read asks for 8 bytes and must return the 4 available instead of
    // waiting for more.
    s.Write(B("ping"));
    uint8_t buf[8] = {};
    EXPECT_EQ(s.Read(buf, 0, 8), 4);
    EXPECT_EQ(std::string(buf, buf + 4), "ping");
}

TEST_F(FileStreamTest, LargeSequentialRoundTripAcrossManyBuffers) {
    Bytes data(300000);
    // The bytes vary with their index, so a chunk that is lost, repeated or put in the wrong place
    // makes the final comparison fail.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    {
        FileStream w(path, FileMode::Create, FileAccess::Write);
        // Odd chunk sizes so writes straddle buffer edges; one large write goes straight through.
        size_t at = 0;
        // These chunks add up to 136553 bytes, which leaves 163447 for the single write after the
        // loop.
        for (size_t chunk : {1u, 1000u, 65535u, 70000u, 17u}) {
            w.Write(std::span<const uint8_t>(data).subspan(at, chunk));
            at += chunk;
        }
        w.Write(std::span<const uint8_t>(data).subspan(at));
    }
    EXPECT_EQ(File::GetLength(path), 300000);
    FileStream r(path, FileMode::Open, FileAccess::Read);
    Bytes back(data.size());
    size_t at = 0;
    // The read chunks differ from the write chunks, so the two sides do not split the data at the
    // same offsets. They cover 135640 bytes and the last ReadExactly takes the remaining 164360.
    for (int chunk : {3, 65536, 100, 70001}) {
        r.ReadExactly(std::span<uint8_t>(back).subspan(at, static_cast<size_t>(chunk)));
        at += static_cast<size_t>(chunk);
    }
    r.ReadExactly(std::span<uint8_t>(back).subspan(at));
    // ReadByte reports the end as -1, so the file holds nothing beyond the expected bytes.
    EXPECT_EQ(r.ReadByte(), -1);
    EXPECT_EQ(back, data);
}

}  // namespace
}  // namespace engine::io
