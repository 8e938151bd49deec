// Fuzz target: the bundle header and index reader on arbitrary bytes, from memory and through a
// stream. A damaged bundle must be a BundleFormatError (or an I/O error from the stream), never
// a crash; an index that parses must only point inside its bundle, and both readers agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "platform/engine/assets/BundleFormat.h"
#include "platform/io/IoErrors.h"
#include "platform/io/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    bool parsed = false;
    engine::BundleIndex index;
    try {
        index = engine::BundleIndex::Parse(bytes, size, "fuzz");
        parsed = true;
    } catch (const engine::BundleFormatError&) {
    }
    if (parsed) {
        if (index.dataStart + index.dataSize > size) std::abort();
        for (auto& e : index.entries)
            if (e.offset + e.size > index.dataSize || e.path.empty()) std::abort();
    }
    auto stream = engine::io::MemoryStream::ReadOnly(bytes);
    try {
        engine::BundleIndex again = engine::BundleIndex::Read(stream, 0, "fuzz");
        if (!parsed || again.entries.size() != index.entries.size()) std::abort();
    } catch (const engine::BundleFormatError&) {
        if (parsed) std::abort();
    } catch (const engine::io::IoError&) {
        if (parsed) std::abort();
    }
    return 0;
}
