#pragma once
// Finds where the data of many entries starts by reading their local headers. Only the 30
// fixed bytes of a header are needed (the name and extra field are only skipped), so headers
// that lie close together in ascending order are read in one window and a header far from the
// others costs one small read: a package of large entries is not read through.
//
// Those small reads each wait on memory far more than they compute, so with a way to open more
// readers of the package a long list is shared with a few helper threads, each on a reader of
// its own. The offsets are added one by one as the central directory is walked, and a helper is
// started for every kWindowsPerThread windows, so that the helpers are running when the walk
// ends; then all windows are handed out at once, in batches of kWindowsPerBatch (waking the
// helpers once: waking them while the walk goes on slows it down more than it gains). The caller then
// asks for the entries in order and uses each answer while the helpers read ahead. The caller
// never waits for a helper: a batch nobody has taken yet it reads itself, and when a helper
// still has the one it needs and none is left to take, it reads that batch as well (the two
// reads find the same bytes). So a busy machine that gives the helpers no time costs little
// more than reading alone. The helpers end when the object does.
//
//   LocalHeaderWindow headers(stream, maxEntries, [&] { return OpenPackage(); });
//   for (...) headers.Add(offset);
//   headers.Finish();
//   for (size_t i = 0; i < n; ++i)
//       if (auto start = headers.DataStart(i)) ...
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/io/Stream.h"

namespace KarvoSDK::Android {

class LocalHeaderWindow {
public:
    // Headers at most this far apart share a window; a window holds at most kMaxWindow bytes.
    static constexpr int64_t kMaxGap = 4096;
    static constexpr int64_t kMaxWindow = 65536;
    // Windows are taken by a reader this many at a time.
    static constexpr size_t kWindowsPerBatch = 32;
    // A helper for every this many windows, up to kMaxThreads threads with the caller's (and
    // no more than the cores there are).
    static constexpr size_t kWindowsPerThread = 1024;
    static constexpr unsigned kMaxThreads = 8;

    // Another reader over the same bytes as the stream, opened for a helper of its own.
    using OpenReader = std::function<std::unique_ptr<engine::io::Stream>()>;

    // Room for `maxEntries` entries. Without `openReader` (or when it fails) every read goes
    // through `stream` on the calling thread, which keeps using it until the object ends.
    LocalHeaderWindow(engine::io::Stream& stream, size_t maxEntries, OpenReader openReader = {});
    ~LocalHeaderWindow();
    LocalHeaderWindow(const LocalHeaderWindow&) = delete;
    LocalHeaderWindow& operator=(const LocalHeaderWindow&) = delete;

    // The local header offset of the next entry (entry numbers count from 0). An
    // std::length_error past `maxEntries`.
    void Add(int64_t offset);
    // Every entry is added.
    void Finish();

    // After Finish: the offset of the first data byte of entry `index`, or nothing when there is
    // no local header at its offset or the header (with its name and extra field) is cut short.
    // An error reading the package is thrown here.
    std::optional<int64_t> DataStart(size_t index);

private:
    struct Window {
        size_t first, end;  // the entries whose headers lie in it
        int64_t from, to;   // the bytes read
    };
    enum BatchState : int { kFree, kTaken, kDone, kFailed };
    struct alignas(64) Batch {
        std::atomic<int> state = kFree;
        size_t endWindow = 0;  // set when it is handed out
        std::exception_ptr error;
    };
    static constexpr uint32_t kNoBatch = UINT32_MAX;
    // `handedOut_` holds the batches handed out times 4, plus these flags (0 until Finish).
    static constexpr uint32_t kFinished = 1, kStopping = 2;

    void CloseWindow();
    void HandOut(uint32_t flag);
    void Help(bool first);
    // The first helper's: starts the others as the walk asks for them, until it ends.
    void StartOthers();
    // Takes the batch if nobody has, reads it and answers true.
    bool TryRead(size_t batch, engine::io::Stream& stream, std::vector<uint8_t>& buffer);
    void ReadBatch(size_t index, engine::io::Stream& stream, std::vector<uint8_t>& buffer);
    void ReadWindow(const Window& window, engine::io::Stream& stream, std::vector<uint8_t>& buffer);

    engine::io::Stream& stream_;
    OpenReader openReader_;
    int64_t length_;
    size_t capacity_;
    size_t maxHelpers_ = 0;
    size_t wantedHelpers_ = 0;  // the caller's count
    static constexpr uint32_t kWalkOver = 0x80000000u;
    std::atomic<uint32_t> wanted_ = 0;  // helpers the walk asks for, plus kWalkOver
    // Sized for `capacity_` up front, so that the helpers can read what was handed out while
    // the caller adds more.
    std::unique_ptr<int64_t[]> offsets_;
    // -1: none. Atomic because the caller and a helper may both write the same value.
    std::unique_ptr<std::atomic<int64_t>[]> starts_;
    std::unique_ptr<uint32_t[]> batchOfEntry_;  // kNoBatch for an offset that cannot hold a header
    std::unique_ptr<Window[]> windows_;
    std::unique_ptr<Batch[]> batches_;
    size_t entries_ = 0;
    size_t windowCount_ = 0;
    bool open_ = false;  // the last window can still grow
    std::atomic<uint32_t> handedOut_ = 0;
    std::atomic<size_t> nextBatch_ = 0;
    std::vector<uint8_t> buffer_;  // the caller's
    std::thread first_;
    std::vector<std::thread> helpers_;  // started by the first helper
};

}  // namespace KarvoSDK::Android
