/*
 * Computes a 32-bit xxHash in steps. Init derives four accumulators from the seed, Update feeds
 * them 16-byte stripes and keeps the remainder in pending_, and Digest merges the accumulators,
 * adds the length and mixes in that remainder. Both CalculateHash overloads run this same
 * sequence, one over an array and one over a stream read in chunks. Init has to run before the
 * first Update, because a fresh object holds zeros and not the seeded start values.
 */
#include "update/karvo/XXHash32.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "update/karvo/Errors.h"
#include "update/karvo/Util.h"

namespace Karvo {

namespace {

constexpr uint32_t P1 = XXHash32::PRIME32_1, P2 = XXHash32::PRIME32_2, P3 = XXHash32::PRIME32_3,
                   P4 = XXHash32::PRIME32_4, P5 = XXHash32::PRIME32_5;

// r must lie between 1 and 31, since a shift by 32 bits is undefined.
uint32_t Rotl(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

uint32_t Read32(const uint8_t* p) {
    // Each byte is widened before it is shifted; a plain uint8_t would promote to signed int, and
    // the shift by 24 could reach the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Round(uint32_t acc, uint32_t lane) { return Rotl(acc + lane * P2, 13) * P1; }

// The tail of the algorithm: 4-byte words, then single bytes, then the avalanche.
uint32_t Finish(uint32_t h, const uint8_t* p, size_t n) {
    while (n >= 4) {
        h = Rotl(h + Read32(p) * P3, 17) * P4;
        p += 4;
        n -= 4;
    }
    while (n > 0) {
        h = Rotl(h + *p * P5, 11) * P1;
        ++p;
        --n;
    }
    h ^= h >> 15;
    h *= P2;
    h ^= h >> 13;
    h *= P3;
    h ^= h >> 16;
    return h;
}

}  // namespace

void XXHash32::Init(uint32_t seed) {
    seed_ = seed;
    v1_ = seed + P1 + P2;
    v2_ = seed + P2;
    v3_ = seed;
    v4_ = seed - P1;
    totalLength_ = 0;
    pendingSize_ = 0;
}

void XXHash32::ConsumeStripe(const uint8_t* p) {
    v1_ = Round(v1_, Read32(p));
    v2_ = Round(v2_, Read32(p + 4));
    v3_ = Round(v3_, Read32(p + 8));
    v4_ = Round(v4_, Read32(p + 12));
}

bool XXHash32::Update(const uint8_t* bytes, int64_t len) {
    if (len <= 0) return true;
    auto n = static_cast<size_t>(len);
    totalLength_ += n;
    const uint8_t* p = bytes;
    // Bytes held over from an earlier call come first, which keeps the input in order. With 10
    // pending and 10 new bytes, 6 complete the stripe and the other 4 become the new remainder.
    if (pendingSize_ > 0) {
        size_t take = std::min(n, static_cast<size_t>(16 - pendingSize_));
        std::copy(p, p + take, pending_.begin() + pendingSize_);
        pendingSize_ += static_cast<int>(take);
        p += take;
        n -= take;
        if (pendingSize_ < 16) return true;
        ConsumeStripe(pending_.data());
        pendingSize_ = 0;
    }
    while (n >= 16) {
        ConsumeStripe(p);
        p += 16;
        n -= 16;
    }
    std::copy(p, p + n, pending_.begin());
    pendingSize_ = static_cast<int>(n);
    return true;
}

uint32_t XXHash32::Digest() const {
    // Below 16 bytes no stripe has been consumed, so the seed replaces the accumulators. With 20
    // bytes the accumulators count, and the last 4 bytes go through Finish as one word.
    uint32_t h = totalLength_ >= 16 ? Rotl(v1_, 1) + Rotl(v2_, 7) + Rotl(v3_, 12) + Rotl(v4_, 18) : seed_ + P5;
    h += static_cast<uint32_t>(totalLength_);
    return Finish(h, pending_.data(), static_cast<size_t>(pendingSize_));
}

uint32_t XXHash32::CalculateHash(std::span<const uint8_t> bytes, int64_t len, uint32_t seed) {
    if (len == -1) len = static_cast<int64_t>(bytes.size());
    if (len < 0 || static_cast<uint64_t>(len) > bytes.size())
        throw std::out_of_range("XXHash32: " + std::to_string(len) + " bytes asked of an array of " +
                                std::to_string(bytes.size()));
    XXHash32 x;
    x.Init(seed);
    x.Update(bytes.data(), len);
    return x.Digest();
}

uint32_t XXHash32::CalculateHash(engine::io::Stream& stream, int64_t len, uint32_t seed) {
    if (!stream.CanRead() || !stream.CanSeek())
        throw InvalidOperationException("Stream has to be seekable and readable");
    int64_t saved = stream.Position();
    if (len == -1) len = stream.Length();
    if (len < 0) throw std::out_of_range("XXHash32: negative length " + std::to_string(len));
    stream.SetPosition(0);
    // Whole 16-byte blocks go through the stripes; the last partial block is the tail.
    XXHash32 x;
    x.Init(seed);
    std::vector<uint8_t> buffer(65536);
    int64_t remaining = len;
    while (remaining > 0) {
        int want = static_cast<int>(std::min<int64_t>(remaining, static_cast<int64_t>(buffer.size())));
        int got = Util::ReadFile(stream, buffer.data(), want);
        x.Update(buffer.data(), got);
        remaining -= got;
        // ReadFile stops short only when a read returns 0, so the stream has ended and the hash
        // covers just the bytes that arrived.
        if (got < want) break;
    }
    stream.SetPosition(saved);
    return x.Digest();
}

}  // namespace Karvo
