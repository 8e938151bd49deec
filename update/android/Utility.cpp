#include "update/android/Utility.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/io/IoErrors.h"
#include "update/android/CaseFoldKey.h"
#include "update/android/CentralDirectoryFileHeader.h"
#include "update/android/EOCD.h"
#include "update/android/LocalHeaderWindow.h"
#include "update/android/Zip64EOCD.h"
#include "update/android/Zip64EOCDLocator.h"
#include "update/karvo/Errors.h"
#include "update/karvo/Util.h"

namespace KarvoSDK::Android {

using engine::io::EndOfStreamException;
using engine::io::SeekOrigin;
using engine::io::Stream;

namespace {

constexpr int kWindow = 32;
constexpr uint16_t kAllOnes16 = 0xFFFF;
constexpr uint32_t kAllOnes32 = 0xFFFFFFFFu;
constexpr uint16_t kStored = 0;  // compression method of an entry kept as it is

// A record that runs past the end of the file is as good as no record at all.
template <class Record>
std::optional<Record> TryRead(BinaryReader& reader) {
    try {
        return Record::Read(reader);
    } catch (const EndOfStreamException&) {
        return std::nullopt;
    }
}

struct DirectoryLocation {
    int64_t offset = 0;  // first central header
    int64_t end = 0;     // the first byte after the directory that is known to be something else
};

// Steps 1-3 of the index build: where the central directory starts, or nothing.
std::optional<DirectoryLocation> FindDirectory(Stream& stream) {
    stream.Seek(0, SeekOrigin::End);
    if (!Utility::SeekSignatureBackward(stream, EOCD::kSignature)) return std::nullopt;
    int64_t eocdPosition = stream.Position();
    BinaryReader reader(stream);
    auto eocd = TryRead<EOCD>(reader);
    if (!eocd) return std::nullopt;
    // Archives split over several disks are not read.
    if (eocd->numberOfThisDisk != eocd->numberOfTheDiskWithStartCD ||
        eocd->numberOfCentralDirectoryRecords != eocd->totalNumberOfCentralDirectoryRecords)
        return std::nullopt;
    if (eocd->numberOfCentralDirectoryRecords != kAllOnes16 && eocd->offsetOfCentralDirectory != kAllOnes32)
        return DirectoryLocation{eocd->offsetOfCentralDirectory, eocdPosition};

    stream.SetPosition(eocdPosition);
    if (!Utility::SeekSignatureBackward(stream, Zip64EOCDLocator::kSignature)) return std::nullopt;
    auto locator = TryRead<Zip64EOCDLocator>(reader);
    if (!locator) return std::nullopt;
    auto zip64Position = static_cast<int64_t>(locator->offsetOfZip64EOCD);
    // Negative as a signed value, or beyond the file: inconsistent.
    if (zip64Position < 0 || zip64Position >= stream.Length()) return std::nullopt;
    stream.SetPosition(zip64Position);
    auto zip64 = TryRead<Zip64EOCD>(reader);
    if (!zip64) return std::nullopt;
    auto records = static_cast<int64_t>(zip64->numberOfCentralDirectoryRecords);
    auto offset = static_cast<int64_t>(zip64->offsetOfCentralDirectory);
    if (zip64->numberOfCentralDirectoryRecords != zip64->totalNumberOfCentralDirectoryRecords || records < 0 ||
        offset < 0)
        return std::nullopt;
    return DirectoryLocation{offset, zip64Position};
}

// The entry's name below the base folder, or nothing when the entry is not indexed. A name
// with backslashes is rewritten into `rewritten` (rare); otherwise the result lies inside `raw`.
std::optional<std::string_view> IndexedName(const CentralDirectoryFileHeader& h, std::string_view raw,
                                            const std::string& basePath, std::deque<std::string>& rewritten) {
    // Only stored entries can be read in place. A deflated entry can have equal sizes (a tiny
    // file that does not shrink), so the method decides, the sizes only confirm it.
    if (h.compressionMethod != kStored || h.compressedSize != h.uncompressedSize) return std::nullopt;
    std::string_view name = raw;
    if (name.find('\\') != std::string_view::npos) {
        std::string& copy = rewritten.emplace_back(raw);
        std::replace(copy.begin(), copy.end(), '\\', '/');
        name = copy;
    }
    if (name.empty() || name.back() == '/') return std::nullopt;
    if (!StartsWithIgnoreCase(name, "assets/")) return std::nullopt;
    name.remove_prefix(7);
    if (StartsWithIgnoreCase(name, "bin/")) return std::nullopt;
    if (!basePath.empty()) {
        if (!StartsWithIgnoreCase(name, basePath)) return std::nullopt;
        name.remove_prefix(basePath.size());
    }
    return name;
}

void WarnDataPastEnd(std::string_view entry, int64_t start, int64_t size, int64_t length) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    engine->log().Warning("Package entry '" + std::string(entry) + "' is left out: its " + std::to_string(size) +
                          " bytes from offset " + std::to_string(start) + " would end past the end of the package (" +
                          std::to_string(length) + " bytes); rebuild the package");
}

}  // namespace

int Utility::ReadFileBackward(Stream& stream, uint8_t* buffer, int count) {
    int64_t position = stream.Position();
    if (position == 0) return 0;
    count = static_cast<int>(std::min<int64_t>(count, position));
    stream.Seek(-count, SeekOrigin::Current);
    int n = Karvo::Util::ReadFile(stream, buffer, count);
    stream.Seek(-n, SeekOrigin::Current);
    return n;
}

bool Utility::SeekSignatureBackward(Stream& stream, uint32_t signature) {
    uint8_t window[kWindow];
    uint32_t rolling = 0;
    for (;;) {
        int n = ReadFileBackward(stream, window, kWindow);
        if (n == 0) return false;
        for (int i = n - 1; i >= 0; --i) {
            rolling = (rolling << 8) | window[i];
            if (rolling == signature) {
                stream.Seek(i, SeekOrigin::Current);
                return true;
            }
        }
    }
}

void Utility::GetFileInfosFromAPK(Stream& stream, const std::string& basePath, FileInfoIndex& result,
                                  const LocalHeaderWindow::OpenReader& openReader) {
    auto directory = FindDirectory(stream);
    if (!directory) return;

    // The directory is read in one piece and walked in memory, so the only reads on the
    // package after it are those of the local headers.
    int64_t length = stream.Length();
    int64_t end = std::min(directory->end, length);
    if (directory->offset >= end) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(end - directory->offset));
    stream.SetPosition(directory->offset);
    bytes.resize(static_cast<size_t>(Karvo::Util::ReadFile(stream, bytes.data(), static_cast<int>(bytes.size()))));

    // First the directory alone: which entries are indexed and where their local headers are.
    // Names stay inside the directory's bytes (or `rewritten`) until the index copies them.
    // The local headers are read (by helpers, for a long directory) as the walk goes on.
    struct Candidate {
        std::string_view name;
        std::string_view entry;
        int64_t size = 0;
    };
    std::vector<Candidate> candidates;
    std::deque<std::string> rewritten;
    // A central header takes at least 46 bytes.
    size_t maxRecords = bytes.size() / 46;
    candidates.reserve(maxRecords);
    LocalHeaderWindow localHeaders(stream, maxRecords, openReader);
    size_t nameBytes = 0;
    // Headers follow one another until a record is not a central header (or is cut short).
    for (size_t at = 0; at < bytes.size();) {
        std::string_view raw;
        size_t recordLength = 0;
        auto header = CentralDirectoryFileHeader::Decode(std::span(bytes).subspan(at), raw, recordLength);
        if (!header) break;
        at += recordLength;
        auto name = IndexedName(*header, raw, basePath, rewritten);
        if (!name) continue;
        if (header->relativeOffsetOfLocalHeader < 0 || header->relativeOffsetOfLocalHeader >= length) continue;
        candidates.push_back({*name, raw, header->uncompressedSize});
        localHeaders.Add(header->relativeOffsetOfLocalHeader);
        nameBytes += name->size();
    }
    localHeaders.Finish();

    // Then the index, in directory order, as the local headers' answers come in.
    result.reserve(candidates.size(), nameBytes);
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        // No local header there, or one whose name and extra field run past the end of the file.
        auto start = localHeaders.DataStart(i);
        if (!start) continue;
        // Data that would end past the file (a size left at all ones by a Zip64 entry without its
        // extra field, a damaged size) would read on into whatever follows: not indexed.
        if (c.size < 0 || c.size > length - *start) {
            WarnDataPastEnd(c.entry, *start, c.size, length);
            continue;
        }
        if (!result.Add(c.name, FileInfo{*start, c.size}))
            throw Karvo::FormatException("The package holds the entry '" + std::string(c.name) +
                                         "' twice (letter case ignored) under 'assets/" + basePath + "'");
    }
}

}  // namespace KarvoSDK::Android
