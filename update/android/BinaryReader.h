#pragma once
// Little-endian reading of package records from a stream it does not own. A record that ends
// before all its bytes are there throws engine::io::EndOfStreamException.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/io/Stream.h"

namespace KarvoSDK::Android {

class BinaryReader {
public:
    explicit BinaryReader(engine::io::Stream& stream) : stream_(stream) {}

    engine::io::Stream& stream() const { return stream_; }

    void ReadBytes(uint8_t* out, size_t count);
    std::string ReadString(size_t count);
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    uint64_t ReadUInt64();
    // Moves on by `count` bytes without reading them.
    void Skip(int64_t count);

    // Decoding from bytes already read.
    static uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
    static uint32_t U32(const uint8_t* p) {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[3]) << 24);
    }
    static uint64_t U64(const uint8_t* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

private:
    engine::io::Stream& stream_;
};

}  // namespace KarvoSDK::Android
