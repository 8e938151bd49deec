// The MD5 of a staged file taken from its pieces in whatever order they are written, with the
// part it could not keep read back in order, against the one-shot hash of the whole file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update/download/StagedFileHash.h"
#include "update/karvo/Util.h"

namespace {

constexpr int64_t kPiece = 65536;

std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> b(n);
    uint32_t x = 99;
    for (auto& c : b) c = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    return b;
}

std::string Md5Of(const std::vector<uint8_t>& b) { return Karvo::Util::HashToString(engine::crypto::Md5::Hash(b)); }

std::span<const uint8_t> Piece(const std::vector<uint8_t>& file, int64_t k) {
    const auto begin = static_cast<size_t>(k * kPiece);
    return std::span<const uint8_t>(file).subspan(begin, std::min<size_t>(kPiece, file.size() - begin));
}

TEST(StagedFileHashTest, PiecesInAnyOrderGiveTheHashOfTheWholeFile) {
    const std::vector<uint8_t> file = Bytes(6 * kPiece + 123);  // seven pieces, the last short
    struct Case {
        const char* what;
        std::vector<int64_t> order;
        size_t maxKept;
        int64_t hashedAtEnd;  // what was hashed without reading back
    };
    const Case cases[] = {
        {"in order", {0, 1, 2, 3, 4, 5, 6}, 2, static_cast<int64_t>(file.size())},
        {"swapped pairs", {1, 0, 3, 2, 5, 4, 6}, 2, static_cast<int64_t>(file.size())},
        {"first last, all kept", {1, 2, 3, 4, 5, 6, 0}, 6, static_cast<int64_t>(file.size())},
        {"first last, two kept", {1, 2, 3, 4, 5, 6, 0}, 2, 3 * kPiece},
        {"first last, none kept", {1, 2, 3, 4, 5, 6, 0}, 0, kPiece},
        // Pieces 3 and 5 are still kept, beyond the gap at 1, when the rest is read back.
        {"kept beyond a gap", {3, 5, 1, 2, 4, 6, 0}, 2, kPiece},
    };
    engine::crypto::Md5Worker worker;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KarvoSDK::StagedFileHash hash(worker, c.maxKept);
        for (int64_t k : c.order) {
            hash.Add(k * kPiece, Piece(file, k));
            EXPECT_LE(hash.keptCount(), c.maxKept);
        }
        EXPECT_EQ(hash.hashed(), c.hashedAtEnd);
        // The owner reads the rest back from the file, in blocks.
        for (int64_t at = hash.hashed(); at < static_cast<int64_t>(file.size()); at += kPiece)
            hash.AddReadBack(Piece(file, at / kPiece));
        EXPECT_EQ(hash.hashed(), static_cast<int64_t>(file.size()));
        EXPECT_EQ(hash.keptCount(), 0u);
        EXPECT_EQ(hash.Final(), Md5Of(file));
    }
}

TEST(StagedFileHashTest, ANewFileStartsAfreshAfterOneLeftUnfinished) {
    const std::vector<uint8_t> file = Bytes(2 * kPiece);
    engine::crypto::Md5Worker worker;
    {
        KarvoSDK::StagedFileHash abandoned(worker, 4);
        abandoned.Add(0, Piece(file, 1));  // never finished: a Quit or a write error
    }
    KarvoSDK::StagedFileHash hash(worker, 4);
    hash.Add(0, Piece(file, 0));
    hash.Add(kPiece, Piece(file, 1));
    EXPECT_EQ(hash.Final(), Md5Of(file));
}

}  // namespace
