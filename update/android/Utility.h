#pragma once
// Reading a package's central directory from the back, and building the index of the stored
// entries under "assets/" + a base folder.
#include <cstdint>
#include <string>

#include "platform/io/Stream.h"
#include "update/android/FileInfoIndex.h"
#include "update/android/LocalHeaderWindow.h"

namespace KarvoSDK::Android {

class Utility {
public:
    // Reads up to `count` bytes that lie just before the position (fewer near the start) and
    // leaves the stream at the first byte read; returns how many. 0 at position 0.
    static int ReadFileBackward(engine::io::Stream& stream, uint8_t* buffer, int count);

    // Scans from the position towards the start for the little-endian 32-bit `signature` and
    // leaves the stream at its first byte. The last occurrence is found first; one split
    // between two read windows is found too. False (position unspecified) when absent.
    static bool SeekSignatureBackward(engine::io::Stream& stream, uint32_t signature);

    // Adds every stored entry below "assets/" + basePath (a normalised base folder: "" or
    // ending in "/"), named relative to it, to `result`. Folders, entries not stored (compression
    // method other than 0, or sizes that differ), "assets/bin/...", entries whose local header is
    // missing or cut short, and entries whose data would end past the file (a warning names
    // each of those) are left out. A package
    // without a usable end record, a split archive or an inconsistent Zip64 record adds
    // nothing. A name found twice (letter case ignored) throws Karvo::FormatException.
    // `openReader`, when given, opens more readers of the package so that many local headers
    // are read by a few threads at once (see LocalHeaderWindow).
    static void GetFileInfosFromAPK(engine::io::Stream& stream, const std::string& basePath, FileInfoIndex& result,
                                    const LocalHeaderWindow::OpenReader& openReader = {});
};

}  // namespace KarvoSDK::Android
