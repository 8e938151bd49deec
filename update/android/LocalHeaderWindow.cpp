#include "update/android/LocalHeaderWindow.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "update/android/BinaryReader.h"
#include "update/android/LocalFileHeader.h"
#include "update/karvo/Util.h"

namespace KarvoSDK::Android {

namespace {
constexpr int64_t kFixedSize = 30;  // a local header without its name and extra field
}

LocalHeaderWindow::LocalHeaderWindow(engine::io::Stream& stream, size_t maxEntries, OpenReader openReader)
    : stream_(stream),
      openReader_(std::move(openReader)),
      length_(stream.Length()),
      capacity_(maxEntries),
      offsets_(std::make_unique_for_overwrite<int64_t[]>(maxEntries)),
      starts_(std::make_unique<std::atomic<int64_t>[]>(maxEntries)),
      batchOfEntry_(std::make_unique_for_overwrite<uint32_t[]>(maxEntries)),
      windows_(std::make_unique_for_overwrite<Window[]>(maxEntries)),
      batches_(std::make_unique<Batch[]>(maxEntries / kWindowsPerBatch + 1)) {
    if (capacity_ >= kNoBatch) throw std::length_error("Too many package entries for the local header reader");
    if (openReader_) {
        // Asking costs a file read each time; the answer does not change.
        static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        maxHelpers_ = std::min(kMaxThreads, cores) - 1;
    }
}

LocalHeaderWindow::~LocalHeaderWindow() {
    HandOut(kStopping);
    wanted_.store(kWalkOver, std::memory_order_release);
    wanted_.notify_all();
    // The first helper starts the others: once it has ended, helpers_ no longer changes.
    if (first_.joinable()) first_.join();
    for (std::thread& helper : helpers_) helper.join();
}

void LocalHeaderWindow::Add(int64_t offset) {
    if (entries_ == capacity_)
        throw std::length_error("More package entries than the local header reader has room for");
    size_t i = entries_++;
    offsets_[i] = offset;
    starts_[i].store(-1, std::memory_order_relaxed);
    batchOfEntry_[i] = kNoBatch;
    if (offset < 0 || offset > length_ - kFixedSize) return;
    // A header that follows the last one closely, in ascending order, is read along with it.
    if (open_) {
        Window& last = windows_[windowCount_ - 1];
        int64_t previous = last.to - kFixedSize;
        if (last.end == i && offset >= previous && offset - previous <= kMaxGap &&
            offset + kFixedSize - last.from <= kMaxWindow) {
            last.end = i + 1;
            last.to = offset + kFixedSize;
            batchOfEntry_[i] = static_cast<uint32_t>((windowCount_ - 1) / kWindowsPerBatch);
            return;
        }
        CloseWindow();
    }
    windows_[windowCount_++] = {i, i + 1, offset, offset + kFixedSize};
    batchOfEntry_[i] = static_cast<uint32_t>((windowCount_ - 1) / kWindowsPerBatch);
    open_ = true;
}

void LocalHeaderWindow::CloseWindow() {
    open_ = false;
    // A helper for every kWindowsPerThread windows, started now so that it is ready (its
    // thread running, its reader open) when the walk ends. Only the first is started here; it
    // starts the others, which would otherwise cost the walk far more than their start.
    if (windowCount_ % kWindowsPerThread != 0 || wantedHelpers_ >= maxHelpers_) return;
    if (++wantedHelpers_ == 1) {
        try {
            first_ = std::thread([this] { Help(true); });
        } catch (const std::system_error&) {
            maxHelpers_ = 0;  // no thread to be had: the caller reads
        }
        return;
    }
    wanted_.store(static_cast<uint32_t>(wantedHelpers_), std::memory_order_release);
    wanted_.notify_one();
}

void LocalHeaderWindow::Finish() {
    if (open_) CloseWindow();
    wanted_.store(static_cast<uint32_t>(wantedHelpers_) | kWalkOver, std::memory_order_release);
    wanted_.notify_one();
    HandOut(kFinished);
}

void LocalHeaderWindow::HandOut(uint32_t flag) {
    // Only the caller changes it, once or twice; the helpers wait for it to change.
    uint32_t old = handedOut_.load(std::memory_order_relaxed);
    uint32_t batches = old / 4;
    if (flag == kFinished) {
        batches = static_cast<uint32_t>((windowCount_ + kWindowsPerBatch - 1) / kWindowsPerBatch);
        for (uint32_t b = 0; b < batches; ++b)
            batches_[b].endWindow = std::min(windowCount_, (b + 1) * kWindowsPerBatch);
    }
    handedOut_.store(batches * 4 | (old & 3) | flag, std::memory_order_release);
    handedOut_.notify_all();
}

void LocalHeaderWindow::StartOthers() {
    size_t started = 1;
    for (;;) {
        uint32_t wanted = wanted_.load(std::memory_order_acquire);
        for (; started < (wanted & ~kWalkOver); ++started) {
            try {
                helpers_.emplace_back([this] { Help(false); });
            } catch (const std::system_error&) {
                return;  // no more threads to be had: the others and the caller read
            }
        }
        if (wanted & kWalkOver) return;
        wanted_.wait(wanted, std::memory_order_acquire);
    }
}

void LocalHeaderWindow::Help(bool first) {
    std::unique_ptr<engine::io::Stream> reader;
    try {
        reader = openReader_();
    } catch (...) {
        reader = nullptr;  // the batches this helper would have read are read by the others
    }
    if (first) StartOthers();
    if (!reader) return;
    std::vector<uint8_t> buffer;
    // Everything is handed out at once when the walk ends.
    handedOut_.wait(0, std::memory_order_acquire);
    for (;;) {
        size_t batch = nextBatch_.fetch_add(1, std::memory_order_relaxed);
        uint32_t handedOut = handedOut_.load(std::memory_order_acquire);
        if (handedOut & kStopping || batch >= handedOut / 4) return;
        TryRead(batch, *reader, buffer);
    }
}

bool LocalHeaderWindow::TryRead(size_t index, engine::io::Stream& stream, std::vector<uint8_t>& buffer) {
    Batch& batch = batches_[index];
    int expected = kFree;
    if (!batch.state.compare_exchange_strong(expected, kTaken, std::memory_order_acquire)) return false;
    int outcome = kDone;
    try {
        ReadBatch(index, stream, buffer);
    } catch (...) {
        batch.error = std::current_exception();
        outcome = kFailed;
    }
    // The caller may have read it as well meanwhile and marked it done: then that stands.
    expected = kTaken;
    batch.state.compare_exchange_strong(expected, outcome, std::memory_order_release);
    batch.state.notify_all();
    return true;
}

void LocalHeaderWindow::ReadBatch(size_t index, engine::io::Stream& stream, std::vector<uint8_t>& buffer) {
    for (size_t w = index * kWindowsPerBatch; w < batches_[index].endWindow; ++w)
        ReadWindow(windows_[w], stream, buffer);
}

void LocalHeaderWindow::ReadWindow(const Window& window, engine::io::Stream& stream, std::vector<uint8_t>& buffer) {
    buffer.resize(static_cast<size_t>(kMaxWindow));
    stream.SetPosition(window.from);
    int64_t got = Karvo::Util::ReadFile(stream, buffer.data(), static_cast<int>(window.to - window.from));
    for (size_t i = window.first; i < window.end; ++i) {
        int64_t at = offsets_[i] - window.from;
        // The file may have become shorter than it was.
        if (at + kFixedSize > got) continue;
        const uint8_t* header = buffer.data() + at;
        if (BinaryReader::U32(header) != LocalFileHeader::kSignature) continue;
        int64_t start = offsets_[i] + kFixedSize + BinaryReader::U16(header + 26) + BinaryReader::U16(header + 28);
        if (start <= length_) starts_[i].store(start, std::memory_order_relaxed);
    }
}

std::optional<int64_t> LocalHeaderWindow::DataStart(size_t index) {
    uint32_t needed = batchOfEntry_[index];
    if (needed == kNoBatch) return std::nullopt;
    Batch& batch = batches_[needed];
    for (;;) {
        int state = batch.state.load(std::memory_order_acquire);
        if (state == kDone) break;
        if (state == kFailed) std::rethrow_exception(batch.error);
        if (state == kFree && TryRead(needed, stream_, buffer_)) continue;
        // A helper has it: read one further on meanwhile, or read this one too when none is left
        // (the helper may not get a core for a while; an error here is the caller's own).
        size_t other = nextBatch_.fetch_add(1, std::memory_order_relaxed);
        if (other < handedOut_.load(std::memory_order_relaxed) / 4) {
            TryRead(other, stream_, buffer_);
            continue;
        }
        ReadBatch(needed, stream_, buffer_);
        batch.state.store(kDone, std::memory_order_release);
        break;
    }
    int64_t start = starts_[index].load(std::memory_order_relaxed);
    if (start < 0) return std::nullopt;
    return start;
}

}  // namespace KarvoSDK::Android
