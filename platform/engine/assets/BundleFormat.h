#pragma once
// The asset bundle file format (docs/bundle-format.md): a 32-byte header, an index of named
// assets, then their bytes. All numbers are little-endian.
//
//   header  "CVBUNDLE", u32 version (1), u32 flags (0), u32 entry count, u32 index size,
//           u64 data size
//   index   u16 name length, bundle name (UTF-8), then per entry:
//           u8 kind, u8 reserved (0), u16 path length, u64 offset, u64 size, path (UTF-8)
//   data    the assets' bytes; an entry's offset counts from the start of the data area
//
// Reading checks every length and offset against the bytes that are really there, so a
// damaged bundle is an error naming the bundle and the fault, never a read out of bounds.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/assets/AssetPath.h"

namespace engine::io {
class Stream;
}

namespace engine {

enum class AssetKind : uint8_t { Text = 1, Audio = 2, Texture = 3, Template = 4, Scene = 5 };

const char* AssetKindName(AssetKind kind);
// The kind the content pipeline gives a file: ".wav"/".ogg" audio, ".png" texture,
// ".template" object template, ".scene" scene; anything else text/bytes. Case-insensitive.
AssetKind AssetKindForPath(std::string_view path);

class BundleFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BundleEntry {
    std::string path;
    AssetKind kind = AssetKind::Text;
    uint64_t offset = 0;  // from the start of the data area
    uint64_t size = 0;
};

struct BundleIndex {
    static constexpr char kMagic[8] = {'C', 'V', 'B', 'U', 'N', 'D', 'L', 'E'};
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 32;
    static constexpr size_t kEntryFixedSize = 20;

    std::string name;
    std::vector<BundleEntry> entries;
    uint64_t dataStart = 0;  // from the start of the bundle
    uint64_t dataSize = 0;
    // Path key (AssetPath::Key) -> position in `entries`; built by the same pass that refuses
    // repeated paths, so a loaded bundle needs no second pass over its index.
    std::unordered_map<std::string, size_t, AssetPath::KeyHash, AssetPath::KeyEqual> byKey;

    // The position in `entries` of the asset at `path` (letter case ignored, "\" and "/"
    // alike), or npos.
    static constexpr size_t npos = size_t(-1);
    size_t IndexOf(std::string_view path) const;

    // Parses header and index out of `bytes`, which hold at least the header and the index;
    // `totalSize` is the size of the whole bundle (header, index and data). `source` names the
    // bundle in error messages. Throws BundleFormatError.
    static BundleIndex Parse(std::span<const uint8_t> bytes, uint64_t totalSize, const std::string& source);
    // Reads header and index from `stream`, where the bundle starts at `start` and the stream
    // ends where the bundle does. Only header and index are read. Throws BundleFormatError
    // (damage) or an io error (the stream failed).
    static BundleIndex Read(io::Stream& stream, int64_t start, const std::string& source);
};

// Builds a bundle in memory. Paths are kept as given; two paths that differ only in letter
// case are refused, as the reader would refuse them.
class BundleWriter {
public:
    explicit BundleWriter(std::string name) : name_(std::move(name)) {}
    void Add(std::string path, AssetKind kind, std::span<const uint8_t> bytes);
    void Add(std::string path, std::span<const uint8_t> bytes) { Add(path, AssetKindForPath(path), bytes); }
    size_t count() const { return entries_.size(); }
    std::vector<uint8_t> Finish() const;
    void WriteTo(const std::string& file) const;

private:
    std::string name_;
    std::vector<BundleEntry> entries_;
    std::unordered_set<std::string> keys_;  // the entries' path keys, to refuse a repeat at once
    std::vector<uint8_t> data_;
};

}  // namespace engine
