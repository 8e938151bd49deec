// Local headers read in windows, on the calling thread or split among threads with readers of
// their own: every way of reading gives the same data starts, and a failure to read is thrown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/io/IoErrors.h"
#include "platform/io/MemoryStream.h"
#include "update/android/LocalHeaderWindow.h"

using engine::io::MemoryStream;
using KarvoSDK::Android::LocalHeaderWindow;

namespace {

// Headers far enough apart that each is a window of its own, so a few thousand of them are
// split among threads. Every 7th lacks its signature; name and extra lengths vary.
struct Package {
    static constexpr int64_t kSpacing = LocalHeaderWindow::kMaxGap + 904;
    static constexpr size_t kHeaders = 4 * LocalHeaderWindow::kWindowsPerThread + 3;

    Package() : bytes(static_cast<size_t>(kSpacing) * kHeaders + 20) {
        for (size_t i = 0; i < kHeaders; ++i) {
            int64_t at = static_cast<int64_t>(i) * kSpacing;
            offsets.push_back(at);
            uint8_t* h = bytes.data() + at;
            if (i % 7 != 3) h[0] = 'P', h[1] = 'K', h[2] = 3, h[3] = 4;
            h[26] = static_cast<uint8_t>(i % 50);  // name length
            h[28] = static_cast<uint8_t>(i % 3);   // extra field length
            want.push_back(i % 7 != 3 ? std::optional<int64_t>(at + 30 + i % 50 + i % 3) : std::nullopt);
        }
        // Offsets that cannot hold a header: before the start, past the end, cut short at the end.
        for (int64_t bad :
             {int64_t{-1}, static_cast<int64_t>(bytes.size()) + 5, static_cast<int64_t>(bytes.size()) - 10}) {
            offsets.push_back(bad);
            want.push_back(std::nullopt);
        }
        // A header out of order, and one whose name runs past the end of the file.
        offsets.push_back(kSpacing);
        want.push_back(want[1]);
        int64_t last = static_cast<int64_t>(bytes.size()) - 30;
        uint8_t* h = bytes.data() + last;
        h[0] = 'P', h[1] = 'K', h[2] = 3, h[3] = 4, h[26] = 1;
        offsets.push_back(last);
        want.push_back(std::nullopt);
    }

    std::vector<std::optional<int64_t>> Starts(const LocalHeaderWindow::OpenReader& openReader) const {
        auto stream = MemoryStream::ReadOnly(bytes);
        LocalHeaderWindow headers(stream, offsets.size(), openReader);
        for (int64_t offset : offsets) headers.Add(offset);
        headers.Finish();
        std::vector<std::optional<int64_t>> starts;
        for (size_t i = 0; i < offsets.size(); ++i) starts.push_back(headers.DataStart(i));
        return starts;
    }

    std::vector<uint8_t> bytes;
    std::vector<int64_t> offsets;
    std::vector<std::optional<int64_t>> want;
};

TEST(LocalHeaderWindowTest, EveryWayOfReadingGivesTheSameStarts) {
    const Package p;
    std::atomic<int> opened = 0;
    auto readers = [&]() -> std::unique_ptr<engine::io::Stream> {
        ++opened;
        return std::make_unique<MemoryStream>(MemoryStream::ReadOnly(p.bytes));
    };
    EXPECT_EQ(p.Starts({}), p.want);
    EXPECT_EQ(p.Starts(readers), p.want);
    EXPECT_GE(opened.load(), 1) << "no helper was started";
    // Parts whose reader cannot be opened are read on the calling thread.
    std::atomic<int> calls = 0;
    EXPECT_EQ(p.Starts([&]() -> std::unique_ptr<engine::io::Stream> {
        if (++calls % 2 == 0) throw engine::io::IOException("too many open files");
        return nullptr;
    }),
              p.want);
}

// A reader over the package bytes that fails every read (as on a failing disk), or whose reads
// wait until another reader has failed: that one is then sure to meet its failure first.
class TestReader final : public engine::io::Stream {
public:
    struct Failure {
        std::mutex mutex;
        std::condition_variable changed;
        bool happened = false;
    };
    TestReader(const std::vector<uint8_t>& bytes, Failure& failure, bool fails)
        : inner_(MemoryStream::ReadOnly(bytes)), failure_(failure), fails_(fails) {}
    ~TestReader() override { CloseFromDestructor(); }

protected:
    bool CanReadCore() const override { return true; }
    bool CanWriteCore() const override { return false; }
    bool CanSeekCore() const override { return true; }
    int64_t LengthCore() const override { return inner_.Length(); }
    int64_t PositionCore() const override { return inner_.Position(); }
    void SetPositionCore(int64_t position) override { inner_.SetPosition(position); }
    int ReadCore(uint8_t* buffer, int count) override {
        std::unique_lock lock(failure_.mutex);
        if (fails_) {
            failure_.happened = true;
            failure_.changed.notify_all();
            throw engine::io::IOException("Could not read from file 'pkg': Input/output error");
        }
        // Bounded only so that a broken build fails instead of hanging.
        failure_.changed.wait_for(lock, std::chrono::seconds(30), [&] { return failure_.happened; });
        return inner_.Read(buffer, 0, count);
    }

private:
    MemoryStream inner_;
    Failure& failure_;
    bool fails_;
};

TEST(LocalHeaderWindowTest, AReadFailureOnAnyThreadIsThrown) {
    const Package p;
    auto readAll = [&](engine::io::Stream& stream, const LocalHeaderWindow::OpenReader& openReader) {
        LocalHeaderWindow headers(stream, p.offsets.size(), openReader);
        for (int64_t offset : p.offsets) headers.Add(offset);
        headers.Finish();
        for (size_t i = 0; i < p.offsets.size(); ++i) headers.DataStart(i);
    };
    TestReader::Failure helperFailure;
    TestReader held(p.bytes, helperFailure, false);
    EXPECT_THROW(readAll(held, [&] { return std::make_unique<TestReader>(p.bytes, helperFailure, true); }),
                 engine::io::IOException);
    // The helpers wait for the caller's failure, so the caller is sure to read (and fail) too.
    TestReader::Failure callerFailure;
    TestReader failing(p.bytes, callerFailure, true);
    EXPECT_THROW(readAll(failing, [&] { return std::make_unique<TestReader>(p.bytes, callerFailure, false); }),
                 engine::io::IOException);
}

}  // namespace
