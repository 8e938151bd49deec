#pragma once
// Where one indexed package entry's bytes are: the absolute offset of its first data byte and
// its (uncompressed, which for a stored entry is also its stored) size.
#include <cstdint>

namespace KarvoSDK::Android {

struct FileInfo {
    int64_t start = 0;
    int64_t size = 0;
    bool operator==(const FileInfo&) const = default;
};

}  // namespace KarvoSDK::Android
