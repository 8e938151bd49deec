#pragma once
// The 32-bit xxHash (XXH32), one-shot over bytes or a stream, or fed piece by piece:
//
//   uint32_t h = XXHash32::CalculateHash(bytes, -1 /* all */, seed);
//   XXHash32 x; x.Init(seed); x.Update(a, na); x.Update(b, nb); x.Digest();
//
// 32-bit lanes are read little-endian whatever the machine.
#include <array>
#include <cstdint>
#include <span>

#include "platform/io/Stream.h"

namespace Karvo {

class XXHash32 {
public:
    static constexpr uint32_t PRIME32_1 = 2654435761u;
    static constexpr uint32_t PRIME32_2 = 2246822519u;
    static constexpr uint32_t PRIME32_3 = 3266489917u;
    static constexpr uint32_t PRIME32_4 = 668265263u;
    static constexpr uint32_t PRIME32_5 = 374761393u;

    // The hash of the first `len` bytes; -1 means all of them. std::out_of_range when `len`
    // is larger than the array.
    static uint32_t CalculateHash(std::span<const uint8_t> bytes, int64_t len = -1, uint32_t seed = 0);
    // The hash of the first `len` bytes from position 0 (-1: the stream's length). The stream
    // must read and seek (else InvalidOperationException "Stream has to be seekable and
    // readable"); its position is put back afterwards.
    static uint32_t CalculateHash(engine::io::Stream& stream, int64_t len = -1, uint32_t seed = 0);

    void Init(uint32_t seed = 0);
    // Adds the first `len` bytes of `bytes`; always true.
    bool Update(const uint8_t* bytes, int64_t len);
    bool Update(std::span<const uint8_t> bytes) { return Update(bytes.data(), static_cast<int64_t>(bytes.size())); }
    // The hash of everything added since Init; the state is left as it was.
    uint32_t Digest() const;

private:
    void ConsumeStripe(const uint8_t* p);

    uint32_t seed_ = 0;
    uint32_t v1_ = 0, v2_ = 0, v3_ = 0, v4_ = 0;
    uint64_t totalLength_ = 0;
    std::array<uint8_t, 16> pending_{};
    int pendingSize_ = 0;
};

}  // namespace Karvo
