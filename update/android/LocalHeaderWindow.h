#pragma once
// Finds where the data of many entries starts by reading their local headers, whose offsets
// are given up front. Only the 30 fixed bytes of a header are needed (the name and extra field
// are only skipped), so headers that lie close together in ascending order are read in one
// window and a header far from the others costs one small read: a package of large entries is
// not read through. Those small reads each wait on memory far more than they compute, so with
// a way to open more readers of the package a long list is split among a few threads, each
// reading its share on its own reader; all of them end inside the constructor.
//
//   LocalHeaderWindow headers(stream, offsets, [&] { return OpenPackage(); });
//   for (size_t i = 0; i < offsets.size(); ++i)
//       if (auto start = headers.DataStart(i)) ...
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/io/Stream.h"

namespace KarvoSDK::Android {

class LocalHeaderWindow {
public:
    // Headers at most this far apart share a window; a window holds at most kMaxWindow bytes.
    static constexpr int64_t kMaxGap = 4096;
    static constexpr int64_t kMaxWindow = 65536;
    // A thread of its own for every this many windows, up to kMaxThreads (and the cores there are).
    static constexpr size_t kWindowsPerThread = 1024;
    static constexpr unsigned kMaxThreads = 8;

    // Another reader over the same bytes as the stream, opened for a thread of its own.
    using OpenReader = std::function<std::unique_ptr<engine::io::Stream>()>;

    // Reads every header. Without `openReader` (or when it fails) all reads go through `stream`
    // on the calling thread. An error reading the package is thrown here.
    LocalHeaderWindow(engine::io::Stream& stream, const std::vector<int64_t>& offsets,
                      const OpenReader& openReader = {});

    // The offset of the first data byte of entry `index`, or nothing when there is no local
    // header at its offset or the header (with its name and extra field) is cut short.
    std::optional<int64_t> DataStart(size_t index) const;

private:
    struct Window {
        size_t first, end;  // the entries whose headers lie in it
        int64_t from, to;   // the bytes read
    };
    void PlanWindows(const std::vector<int64_t>& offsets);
    void ReadWindows(engine::io::Stream& stream, const std::vector<int64_t>& offsets, size_t first, size_t end);

    int64_t length_;
    std::vector<Window> windows_;
    std::vector<int64_t> starts_;  // -1: none
};

}  // namespace KarvoSDK::Android
