/*
 * Reads a bundle's index and its entries from one stream under a mutex, because a seek and the
 * read after it must not be separated by another thread. ReadIndex has to run before ReadEntry, as
 * it sets the data start that entry offsets are added to.
 */
#include "platform/engine/assets/BundleSource.h"

#include <stdexcept>

#include "platform/io/IoErrors.h"
#include "platform/io/Stream.h"

namespace engine {

BundleIndex BundleSource::ReadIndex() {
    std::lock_guard<std::mutex> lock(mutex_);
    BundleIndex index = BundleIndex::Read(*stream_, start_, description_);
    dataStart_ = index.dataStart;
    return index;
}

AssetBytes BundleSource::ReadEntry(const BundleEntry& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The index checked offset and size against the stream's length when it was read.
    AssetBytes bytes = AssetBytes::ForOverwrite(entry.size);
    try {
        // With the bundle at 1000, its data at 80 and an entry offset of 10, the read starts at
        // stream position 1090.
        stream_->SetPosition(start_ + int64_t(dataStart_ + entry.offset));
        stream_->ReadExactly(bytes.writable());
    } catch (const io::IoError& e) {
        throw std::runtime_error("bundle " + description_ + ": cannot read the asset \"" + entry.path +
                                 "\": " + e.what());
    }
    return bytes;
}

}  // namespace engine
