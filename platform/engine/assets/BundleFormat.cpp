/*
 * Reads and writes asset bundles. On the reading side the header is checked first, then Parse
 * walks the index with a bounds-checked cursor and builds the entry list and the path lookup
 * together; Read fetches just enough of a stream to feed it. On the writing side Add gathers
 * entries and bytes, and Finish lays them out in the field order that Parse expects, so a layout
 * change has to be made on both sides. Both sides detect repeated paths through AssetPath::Key.
 */
#include "platform/engine/assets/BundleFormat.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/assets/AssetPath.h"
#include "platform/io/File.h"
#include "platform/io/Stream.h"

namespace engine {

namespace {

// A forward reader whose every read is checked before it touches the bytes. pos_ never passes the
// end, so left() cannot wrap. It keeps a reference to the source name, which must outlive the
// cursor.
class Cursor {
public:
    Cursor(std::span<const uint8_t> bytes, const std::string& source) : bytes_(bytes), source_(source) {}
    size_t position() const { return pos_; }
    size_t left() const { return bytes_.size() - pos_; }
    uint64_t Uint(int width, const char* what) {
        Need(width, what);
        uint64_t v = 0;
        for (int i = 0; i < width; ++i) v |= uint64_t(bytes_[pos_ + i]) << (8 * i);
        pos_ += width;
        return v;
    }
    std::string Text(size_t length, const char* what) {
        Need(length, what);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

private:
    void Need(size_t n, const char* what) const {
        // Comparing with left() rather than adding n to pos_ keeps a huge n from overflowing past
        // the check.
        if (n > left()) throw BundleFormatError("bundle " + source_ + ": the index is cut short in " + what);
    }
    std::span<const uint8_t> bytes_;
    const std::string& source_;
    size_t pos_ = 0;
};

void PutUint(std::vector<uint8_t>& out, uint64_t v, int width) {
    // The inverse of Cursor::Uint: 300 at width 2 is written as 0x2C 0x01. Bits above the width
    // are dropped silently, so callers must limit the value beforehand.
    for (int i = 0; i < width; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

struct Header {
    uint32_t entryCount;
    uint32_t indexSize;
    uint64_t dataSize;
};

// Here totalSize is the size of the whole bundle, while bytes may be just its first 32 bytes, as
// when Read calls this. Sizes in the header are therefore judged against totalSize.
Header ParseHeader(std::span<const uint8_t> bytes, uint64_t totalSize, const std::string& source) {
    const std::string where = "bundle " + source + ": ";
    if (totalSize < BundleIndex::kHeaderSize || bytes.size() < BundleIndex::kHeaderSize)
        throw BundleFormatError(where + "the file is too short for a bundle header (" + std::to_string(totalSize) +
                                " bytes)");
    if (std::memcmp(bytes.data(), BundleIndex::kMagic, sizeof BundleIndex::kMagic) != 0)
        throw BundleFormatError(where + "not a bundle file (bad header)");
    Cursor c(bytes.subspan(8, BundleIndex::kHeaderSize - 8), source);
    const uint32_t version = uint32_t(c.Uint(4, "the header"));
    if (version != BundleIndex::kVersion)
        throw BundleFormatError(where + "format version " + std::to_string(version) +
                                " is not supported (this host reads version " + std::to_string(BundleIndex::kVersion) +
                                ")");
    const uint32_t flags = uint32_t(c.Uint(4, "the header"));
    if (flags != 0) throw BundleFormatError(where + "unknown header flags " + std::to_string(flags));
    // Braced initialisers are evaluated left to right, so these reads follow the order of the
    // fields in the file. Function arguments in parentheses would not promise that.
    Header h{uint32_t(c.Uint(4, "the header")), uint32_t(c.Uint(4, "the header")), c.Uint(8, "the header")};
    const uint64_t room = totalSize - BundleIndex::kHeaderSize;
    if (h.indexSize > room)
        throw BundleFormatError(where + "the index (" + std::to_string(h.indexSize) +
                                " bytes) runs past the end of the file (truncated?)");
    // The check above makes room - h.indexSize non-negative. With 100 bytes in total, room is 68,
    // and an index of 28 leaves at most 40 for data.
    if (h.dataSize > room - h.indexSize)
        throw BundleFormatError(where + "the data area (" + std::to_string(h.dataSize) +
                                " bytes) runs past the end of the file (" + std::to_string(totalSize) +
                                " bytes; truncated?)");
    // Limits the count before Parse reserves memory for it. An index of 45 bytes allows at most 45
    // / 20 = 2 entries.
    if (h.entryCount > h.indexSize / BundleIndex::kEntryFixedSize)
        throw BundleFormatError(where + "the index claims " + std::to_string(h.entryCount) +
                                " entries, more than its size can hold");
    return h;
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            return "text";
        case AssetKind::Audio:
            return "audio";
        case AssetKind::Texture:
            return "texture";
        case AssetKind::Template:
            return "template";
        case AssetKind::Scene:
            return "scene";
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new kind is not handled above.
    return "unknown";
}

AssetKind AssetKindForPath(std::string_view path) {
    const std::string lower = AssetPath::Lower(path);
    auto ends = [&](std::string_view ext) {
        return lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0;
    };
    if (ends(".wav") || ends(".ogg")) return AssetKind::Audio;
    if (ends(".png")) return AssetKind::Texture;
    if (ends(".template")) return AssetKind::Template;
    if (ends(".scene")) return AssetKind::Scene;
    return AssetKind::Text;
}

BundleIndex BundleIndex::Parse(std::span<const uint8_t> bytes, uint64_t totalSize, const std::string& source) {
    const Header h = ParseHeader(bytes, totalSize, source);
    // ParseHeader compared the index size with totalSize, not with the bytes passed in, so the
    // span needs its own check before subspan.
    if (bytes.size() < kHeaderSize + h.indexSize)
        throw BundleFormatError("bundle " + source + ": the index is cut short");
    const std::string where = "bundle " + source + ": ";
    // The cursor sees the index alone, so a wrong length inside it raises an error instead of
    // reading on into asset data.
    Cursor c(bytes.subspan(kHeaderSize, h.indexSize), source);
    BundleIndex index;
    index.name = c.Text(c.Uint(2, "the bundle name"), "the bundle name");
    if (index.name.empty()) throw BundleFormatError(where + "the bundle has no name");
    index.dataStart = kHeaderSize + h.indexSize;
    index.dataSize = h.dataSize;
    index.entries.reserve(h.entryCount);
    index.byKey.reserve(h.entryCount);
    for (uint32_t i = 0; i < h.entryCount; ++i) {
        BundleEntry e;
        // Kept as a plain number until the range test below, so that the cast yields a named
        // AssetKind.
        const uint64_t kind = c.Uint(1, "an entry");
        // Steps over the reserved byte; its value is ignored.
        c.Uint(1, "an entry");
        const size_t pathLength = c.Uint(2, "an entry");
        e.offset = c.Uint(8, "an entry");
        e.size = c.Uint(8, "an entry");
        e.path = c.Text(pathLength, "an entry's path");
        const std::string which = "entry " + std::to_string(i) + (e.path.empty() ? "" : " (\"" + e.path + "\")");
        if (kind < 1 || kind > 5)
            throw BundleFormatError(where + which + " has the unknown kind " + std::to_string(kind));
        e.kind = AssetKind(kind);
        if (e.path.empty()) throw BundleFormatError(where + which + " has an empty path");
        // The offset is tested first so that the subtraction cannot wrap. With 100 data bytes and
        // offset 90, size 10 passes and 11 fails; an empty entry may start at 100.
        if (e.offset > h.dataSize || e.size > h.dataSize - e.offset)
            throw BundleFormatError(where + which + " points outside the data area (offset " +
                                    std::to_string(e.offset) + ", size " + std::to_string(e.size) + ", data " +
                                    std::to_string(h.dataSize) + " bytes)");
        // The size of entries before the push_back below is the position this entry will take, so
        // the two statements must stay in this order.
        if (!index.byKey.emplace(AssetPath::Key(e.path), index.entries.size()).second)
            throw BundleFormatError(where + which + " repeats a path");
        index.entries.push_back(std::move(e));
    }
    // Leftover bytes mean that the entry count or some length disagrees with the index size.
    if (c.left() != 0)
        throw BundleFormatError(where + "the index has " + std::to_string(c.left()) + " bytes after its last entry");
    return index;
}

size_t BundleIndex::IndexOf(std::string_view path) const {
    auto it = byKey.find(path);
    return it == byKey.end() ? npos : it->second;
}

BundleIndex BundleIndex::Read(io::Stream& stream, int64_t start, const std::string& source) {
    const int64_t length = stream.Length();
    if (start < 0 || start > length)
        throw BundleFormatError("bundle " + source + ": starts beyond the end of its stream");
    const uint64_t total = uint64_t(length - start);
    // Asking for no more than the stream has lets a short one reach ParseHeader, which reports its
    // size, instead of failing in ReadExactly.
    std::vector<uint8_t> bytes(std::min<uint64_t>(total, kHeaderSize));
    stream.SetPosition(start);
    stream.ReadExactly(bytes);
    const Header h = ParseHeader(bytes, total, source);
    // The header has been checked by now, so a damaged index size cannot ask for more memory than
    // the stream's length justifies. The resize keeps the 32 bytes already read, and the next read
    // continues right behind them.
    bytes.resize(kHeaderSize + size_t(h.indexSize));
    stream.ReadExactly(std::span<uint8_t>(bytes).subspan(kHeaderSize));
    return Parse(bytes, total, source);
}

void BundleWriter::Add(std::string path, AssetKind kind, std::span<const uint8_t> bytes) {
    // The path length is stored in two bytes, which sets the 65535 limit.
    if (path.empty() || path.size() > 0xffff)
        throw BundleFormatError("bundle " + name_ + ": bad asset path \"" + path + "\"");
    if (!keys_.insert(AssetPath::Key(path)).second)
        throw BundleFormatError("bundle " + name_ + ": the asset \"" + path +
                                "\" is added twice (paths ignore letter case)");
    // The offset is the data size before this asset is appended: after a first asset of 10 bytes,
    // the second gets offset 10. Appending first would shift every offset.
    entries_.push_back({std::move(path), kind, data_.size(), bytes.size()});
    data_.insert(data_.end(), bytes.begin(), bytes.end());
}

// Builds the index before the header, because the header stores the index size. Nothing in the
// writer changes, so more assets may be added and Finish called again.
std::vector<uint8_t> BundleWriter::Finish() const {
    if (name_.empty() || name_.size() > 0xffff) throw BundleFormatError("a bundle needs a name of 1 to 65535 bytes");
    std::vector<uint8_t> index;
    PutUint(index, name_.size(), 2);
    index.insert(index.end(), name_.begin(), name_.end());
    for (auto& e : entries_) {
        PutUint(index, uint8_t(e.kind), 1);
        PutUint(index, 0, 1);
        PutUint(index, e.path.size(), 2);
        PutUint(index, e.offset, 8);
        PutUint(index, e.size, 8);
        index.insert(index.end(), e.path.begin(), e.path.end());
    }
    // The header has four bytes for this size. The limit also keeps the entry count within its
    // four bytes, since an entry takes at least 20 bytes of index.
    if (index.size() > 0xffffffffu) throw BundleFormatError("bundle " + name_ + ": the index is too large");
    std::vector<uint8_t> out(BundleIndex::kMagic, BundleIndex::kMagic + 8);
    PutUint(out, BundleIndex::kVersion, 4);
    PutUint(out, 0, 4);
    PutUint(out, entries_.size(), 4);
    PutUint(out, index.size(), 4);
    PutUint(out, data_.size(), 8);
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), data_.begin(), data_.end());
    return out;
}

void BundleWriter::WriteTo(const std::string& file) const { io::File::WriteAllBytes(file, Finish()); }

}  // namespace engine
