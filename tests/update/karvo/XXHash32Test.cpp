// XXH32 against the reference library (libxxhash): one-shot, stream and streaming forms, over
// lengths around every block boundary and several seeds.
#include <gtest/gtest.h>
#include <xxhash.h>

#include <string>
#include <vector>

#include "platform/io/MemoryStream.h"
#include "update/karvo/Errors.h"
#include "update/karvo/XXHash32.h"

using engine::io::MemoryStream;
using Karvo::XXHash32;

namespace {

// A generator with a fixed start gives the same bytes on each run, so a failure can be repeated.
// Bits 16 to 23 are used because the low bits of such a generator repeat after very few steps.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    uint32_t x = 99;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return v;
}

// The largest seed makes sums with it wrap around, which XXH32 defines modulo 2^32.
const uint32_t kSeeds[] = {0, 1, 0x9747b28c, 0xFFFFFFFF};

TEST(XXHash32Test, OneShotMatchesReferenceAroundBlockBoundaries) {
    std::vector<uint8_t> data = Pattern(1100);
    for (uint32_t seed : kSeeds) {
        // XXH32 consumes blocks of 16 bytes, then words of 4, then single bytes. Lengths below 16
        // skip the block step, 16, 32 and 64 leave no tail, and 15, 17, 31 and 33 sit right beside
        // an edge.
        for (size_t len : {0u, 1u, 3u, 4u, 5u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 100u, 1024u, 1100u}) {
            uint32_t reference = XXH32(data.data(), len, seed);
            EXPECT_EQ(XXHash32::CalculateHash(data, static_cast<int64_t>(len), seed), reference)
                << len << " bytes, seed " << seed;
        }
        // A length of -1 stands for the whole buffer, 1100 bytes here.
        EXPECT_EQ(XXHash32::CalculateHash(data, -1, seed), XXH32(data.data(), data.size(), seed));
    }
    EXPECT_THROW(XXHash32::CalculateHash(data, 1101), std::out_of_range);
}

TEST(XXHash32Test, StreamingInAnyPiecesMatchesOneShot) {
    std::vector<uint8_t> data = Pattern(5000);
    // {15, 1, 16} fills a partial block exactly and then brings a whole one, while {17, 100, 2}
    // runs across block edges.
    const std::vector<std::vector<size_t>> kPieceSets = {{1}, {3, 5}, {15, 1, 16}, {16}, {17, 100, 2}, {4999, 1}};
    for (const auto& pieces : kPieceSets) {
        XXHash32 x;
        x.Init(7);
        size_t pos = 0, k = 0;
        while (pos < data.size()) {
            // The set is used in a cycle and the last piece is cut to fit: 42 rounds of {17, 100,
            // 2} make 4998 bytes, so the next 17 shrinks to 2.
            size_t n = std::min(pieces[k++ % pieces.size()], data.size() - pos);
            EXPECT_TRUE(x.Update(data.data() + pos, static_cast<int64_t>(n)));
            pos += n;
        }
        EXPECT_EQ(x.Digest(), XXH32(data.data(), data.size(), 7)) << "first piece " << pieces[0];
        // Digest does not end the stream: more bytes may follow.
        x.Update(data.data(), 3);
        // 5000 is 312 * 16 + 8, so eight bytes were still short of a block when Digest ran, and it
        // must leave them in place for these three to join.
        std::vector<uint8_t> longer = data;
        longer.insert(longer.end(), data.begin(), data.begin() + 3);
        EXPECT_EQ(x.Digest(), XXH32(longer.data(), longer.size(), 7));
    }
}

TEST(XXHash32Test, StreamFormHashesFromTheStartAndRestoresThePosition) {
    std::vector<uint8_t> data = Pattern(70000);
    MemoryStream s(data);
    // Starting away from 0 shows that both the whole-stream hash and the 37-byte one begin at the
    // first byte, not at the current position.
    s.SetPosition(1234);
    EXPECT_EQ(XXHash32::CalculateHash(s, -1, 5), XXH32(data.data(), data.size(), 5));
    EXPECT_EQ(s.Position(), 1234);
    EXPECT_EQ(XXHash32::CalculateHash(s, 37, 5), XXH32(data.data(), 37, 5));
    EXPECT_EQ(s.Position(), 1234);
}

TEST(XXHash32Test, StreamFormNeedsReadAndSeek) {
    MemoryStream closed;
    closed.Close();
    try {
        XXHash32::CalculateHash(closed);
        FAIL() << "no error";
    } catch (const Karvo::InvalidOperationException& e) {
        // The text is compared too, so an InvalidOperationException raised for another reason does
        // not pass.
        EXPECT_STREQ(e.what(), "Stream has to be seekable and readable");
    }
}

}  // namespace
