// A buffered FileStream must behave exactly like a MemoryStream holding the same bytes. Random
// interleaved reads, writes, seeks (also past the end), length changes and flushes run on both
// with a fixed seed; after every step positions and lengths must agree, every read must return
// the same bytes, and whenever the file stream is flushed the file on disk must hold the model's
// bytes. Several buffer sizes put the buffer edges at different places.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io/FileStream.h"
#include "platform/io/MemoryStream.h"
#include "tests/support/TempDir.h"

namespace engine::io {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads until `want` bytes arrived or the stream ends; short reads are allowed on the way.
Bytes ReadUpTo(Stream& s, int want) {
    Bytes out(static_cast<size_t>(want));
    int got = 0;
    while (got < want) {
        int n = s.Read(out.data(), got, want - got);
        if (n == 0) break;
        got += n;
    }
    out.resize(static_cast<size_t>(got));
    return out;
}

// Read back with the standard library, independent of the code under test.
Bytes OnDisk(const testing_support::TempDir& dir) {
    std::string text = dir.Read("diff.bin");
    return Bytes(text.begin(), text.end());
}

class FileStreamMatchesMemoryStream : public ::testing::TestWithParam<int> {};

TEST_P(FileStreamMatchesMemoryStream, UnderRandomInterleavedOperations) {
    const int bufferSize = GetParam();
    const int maxChunk = bufferSize > 1 ? bufferSize * 5 / 2 : 300;
    testing_support::TempDir dir;
    std::string path = dir / "diff.bin";
    FileStream file(path, FileMode::Create, FileAccess::ReadWrite, FileShare::Read, bufferSize);
    MemoryStream model;
    std::mt19937 rng(20240611u + static_cast<unsigned>(bufferSize));
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    for (int step = 0; step < 3000; ++step) {
        std::ostringstream what;
        int op = pick(0, 99);
        if (op < 30) {
            int n = pick(1, maxChunk);
            Bytes data(static_cast<size_t>(n));
            for (auto& b : data) b = static_cast<uint8_t>(rng());
            what << "Write " << n;
            file.Write(data);
            model.Write(data);
        } else if (op < 38) {
            auto b = static_cast<uint8_t>(rng());
            what << "WriteByte";
            file.WriteByte(b);
            model.WriteByte(b);
        } else if (op < 63) {
            int n = pick(1, maxChunk);
            what << "Read " << n;
            Bytes expected = ReadUpTo(model, n);
            ASSERT_EQ(ReadUpTo(file, n), expected) << "step " << step << ": " << what.str();
        } else if (op < 70) {
            what << "ReadByte";
            ASSERT_EQ(file.ReadByte(), model.ReadByte()) << "step " << step;
        } else if (op < 88) {
            auto origin = static_cast<SeekOrigin>(pick(0, 2));
            int64_t base = origin == SeekOrigin::Begin     ? 0
                           : origin == SeekOrigin::Current ? model.Position()
                                                           : model.Length();
            // Mostly inside the data, sometimes up to two buffers past the end.
            int64_t target =
                pick(0, 9) < 8 ? pick(0, static_cast<int>(model.Length())) : model.Length() + pick(1, maxChunk);
            what << "Seek to " << target << " from origin " << static_cast<int>(origin);
            ASSERT_EQ(file.Seek(target - base, origin), model.Seek(target - base, origin)) << "step " << step;
        } else if (op < 94) {
            int64_t length = pick(0, static_cast<int>(model.Length()) + maxChunk);
            what << "SetLength " << length;
            file.SetLength(length);
            model.SetLength(length);
        } else {
            what << "Flush and compare the file on disk";
            file.Flush();
            ASSERT_EQ(OnDisk(dir), model.ToArray()) << "step " << step;
        }
        ASSERT_EQ(file.Position(), model.Position()) << "step " << step << " after " << what.str();
        ASSERT_EQ(file.Length(), model.Length()) << "step " << step << " after " << what.str();
    }
    file.Close();
    EXPECT_EQ(OnDisk(dir), model.ToArray());
}

INSTANTIATE_TEST_SUITE_P(BufferSizes, FileStreamMatchesMemoryStream, ::testing::Values(0, 2, 7, 64, 4096, 65536),
                         [](const auto& info) { return "Buffer" + std::to_string(info.param); });

}  // namespace
}  // namespace engine::io
