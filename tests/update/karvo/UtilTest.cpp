// The SDK's small helpers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/io/MemoryStream.h"
#include "tests/support/TempDir.h"
#include "update/karvo/Util.h"

using engine::io::MemoryStream;
using Karvo::Util;

namespace {

// Hands out at most `piece` bytes per read, as a network or pipe stream may.
class TrickleStream final : public engine::io::Stream {
public:
    // `piece` must be above zero, or a read would return 0 bytes, which callers take for the end
    // of the data.
    TrickleStream(std::string data, int piece) : data_(std::move(data)), piece_(piece) {}
    // Once the base destructor runs, virtual calls no longer reach this class, so closing has to
    // start here.
    ~TrickleStream() override { CloseFromDestructor(); }
    int reads = 0;

protected:
    bool CanReadCore() const override { return true; }
    bool CanWriteCore() const override { return false; }
    bool CanSeekCore() const override { return false; }
    int ReadCore(uint8_t* buffer, int count) override {
        ++reads;
        // The smallest of the request, the piece and the rest wins. With a piece of 3, a caller
        // that wants 8 bytes gets 3, 3 and then 2. When nothing is left the result is 0, the sign
        // of the end.
        int n = std::min({count, piece_, static_cast<int>(data_.size() - pos_)});
        std::copy_n(data_.data() + pos_, n, buffer);
        pos_ += static_cast<size_t>(n);
        return n;
    }

private:
    std::string data_;
    int piece_;
    size_t pos_ = 0;
};

TEST(UtilTest, ReadFileGathersShortReadsUntilCountOrEnd) {
    TrickleStream s("abcdefghij", 3);
    uint8_t buf[16] = {};
    EXPECT_EQ(Util::ReadFile(s, buf, 8), 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 8), "abcdefgh");
    EXPECT_EQ(Util::ReadFile(s, buf, 8), 2);  // only two left
    EXPECT_EQ(Util::ReadFile(s, buf, 8), 0);
}

TEST(UtilTest, CalculateProgress) {
    struct Case {
        float start, scale;
        int64_t i, imax;
        float expected;
    };
    // The result is start + scale * i / imax, as in 0.5 + 0.5 * 1 / 4 = 0.625. An imax of 0 counts
    // as complete and gives start + scale instead of dividing by zero. The last row needs a
    // floating-point division, since 1 / 3 in integers would be 0.
    const Case kCases[] = {
        {0, 1, 5, 0, 1.0f},         {0.5f, 0.5f, 1, 4, 0.625f}, {0, 1, 0, 10, 0.0f},
        {0.2f, 0.3f, 10, 10, 0.5f}, {0, 100, 1, 3, 100.0f / 3},
    };
    for (const Case& c : kCases)
        EXPECT_FLOAT_EQ(Util::CalculateProgress(c.start, c.scale, c.i, c.imax), c.expected) << c.i << "/" << c.imax;
}

TEST(UtilTest, BigEndianBytesAndHashText) {
    EXPECT_EQ(Util::ToBigEndianByteArray(int32_t{-2}), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(Util::ToBigEndianByteArray(uint32_t{0x01020304}), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(Util::ToBigEndianByteArray(int64_t{0x0102030405060708}), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Util::ToBigEndianByteArray(int64_t{-1}), std::vector<uint8_t>(8, 0xFF));
    // The bytes 0x00 and 0x0f need their leading zeros. Without padding the text would be
    // "0fa0ff", two characters short.
    const uint8_t digest[] = {0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(Util::HashToString(digest), "000fa0ff");
}

TEST(UtilTest, GetFileSizeIsZeroForMissingFilesAndFolders) {
    testing_support::TempDir dir;
    std::string file = dir.Write("f.bin", std::string(1234, 'x'));
    EXPECT_EQ(Util::GetFileSize(file), 1234);
    EXPECT_EQ(Util::GetFileSize(dir / "missing"), 0);
    // A folder exists but still gives 0, so a result of 0 does not tell an empty file from a
    // missing one or a folder.
    EXPECT_EQ(Util::GetFileSize(dir.str()), 0);
}

TEST(UtilTest, SubArrayAndMapLookups) {
    std::vector<int> a{1, 2, 3, 4, 5};
    EXPECT_EQ(Util::SubArray(a, 1, 3), (std::vector<int>{2, 3, 4}));
    // A start equal to the size is allowed when nothing is taken. Below, 4 + 2 = 6 goes past the
    // five elements and is refused, not cut down to the one that is left.
    EXPECT_EQ(Util::SubArray(a, 5, 0), std::vector<int>{});
    EXPECT_THROW(Util::SubArray(a, 4, 2), std::out_of_range);

    std::unordered_map<std::string, int> m{{"a", 1}};
    EXPECT_EQ(Util::GetValueOrDefault(m, "a"), 1);
    // With no fallback given, a miss yields the value type's default: 0 for int here, the empty
    // string for the last lookup in this test.
    EXPECT_EQ(Util::GetValueOrDefault(m, "b"), 0);
    EXPECT_EQ(Util::GetValueOrDefault(m, "b", 9), 9);
    int calls = 0;
    // Returns 100 on its first call and 200 on its second, so the result also shows how often it
    // ran.
    auto provider = [&] { return ++calls * 100; };
    EXPECT_EQ(Util::GetValueOrDefault(m, "a", provider), 1);
    EXPECT_EQ(calls, 0);  // not called on a hit
    EXPECT_EQ(Util::GetValueOrDefault(m, "b", provider), 100);
    std::map<int, std::string> names{{1, "one"}};
    EXPECT_EQ(Util::GetValueOrDefault(names, 2), "");
}

}  // namespace
