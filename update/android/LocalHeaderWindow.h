#pragma once
// Finds where the data of many entries starts by reading their local headers, whose offsets
// are given up front in the order they will be asked for. Only the 30 fixed bytes of a header
// are needed (the name and extra field are only skipped), so headers that lie close together
// are read in one window and a header far from the others costs one small read: a package of
// large entries is not read through.
//
//   LocalHeaderWindow headers(stream, offsets);
//   for (size_t i = 0; i < offsets.size(); ++i)
//       if (auto start = headers.DataStart(i)) ...
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/io/Stream.h"

namespace KarvoSDK::Android {

class LocalHeaderWindow {
public:
    // Headers at most this far apart share a window; a window holds at most kMaxWindow bytes.
    static constexpr int64_t kMaxGap = 4096;
    static constexpr int64_t kMaxWindow = 65536;

    LocalHeaderWindow(engine::io::Stream& stream, std::vector<int64_t> offsets);

    // The offset of the first data byte of entry `index`, or nothing when there is no local
    // header at its offset or the header (with its name and extra field) is cut short.
    std::optional<int64_t> DataStart(size_t index);

private:
    void ReadWindowFrom(size_t index);

    engine::io::Stream& stream_;
    std::vector<int64_t> offsets_;
    int64_t length_;
    std::vector<uint8_t> window_;
    int64_t windowStart_ = 0;
};

}  // namespace KarvoSDK::Android
