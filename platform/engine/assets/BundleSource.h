#pragma once
// Where a loaded bundle's bytes are: a stream (a file, or a window inside the package) and the
// bundle's start in it. Asset bytes are read on demand, so a loaded bundle costs its index,
// not its size; each entry is read with one read straight into the storage the asset keeps.
// Reads are serialised, so the main thread and a worker may share one source.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/assets/AssetBytes.h"
#include "platform/engine/assets/BundleFormat.h"

namespace engine::io {
class Stream;
}

namespace engine {

class BundleSource {
public:
    BundleSource(std::shared_ptr<io::Stream> stream, int64_t start, std::string description)
        : stream_(std::move(stream)), start_(start), description_(std::move(description)) {}

    const std::string& description() const { return description_; }
    // Header and index; throws BundleFormatError or an io error. Entries are read against the
    // index read last.
    BundleIndex ReadIndex();
    // An entry's bytes; throws std::runtime_error naming the bundle and the asset (also when the
    // stream ends before the entry does: nothing partly read is handed out).
    AssetBytes ReadEntry(const BundleEntry& entry);

private:
    std::mutex mutex_;
    std::shared_ptr<io::Stream> stream_;
    int64_t start_;
    uint64_t dataStart_ = 0;  // from start_, as the index says
    std::string description_;
};

}  // namespace engine
