/*
 * Builds small bundles in memory with BundleWriter, reads them back through BundleIndex::Parse,
 * and checks both the decoded index and the refusal of broken input. Sample() supplies one
 * well-formed image; the damage cases overwrite or cut bytes of it at fixed positions, so they
 * depend on the exact layout the writer produces. Each damaged image goes first to the parser,
 * which throws, and then through AssetBundle's file and stream loading, which return null and log
 * an error that the fixture collects.
 */
#include <gtest/gtest.h>

#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/io/File.h"
#include "platform/io/MemoryStream.h"
#include "tests/platform/engine/assets/AssetFixture.h"

using namespace engine;
using namespace testing_support;

namespace {

std::vector<uint8_t> Sample() {
    BundleWriter w("ui");
    w.Add("Assets/UI/Hello.txt", Bytes("hello"));
    w.Add("Assets/UI/Icon.png", Bytes("not really a png"));
    w.Add("Assets/UI/Main.scene", Bytes("{}"));
    return w.Finish();
}

// Overwrites four bytes in place, lowest byte first, without growing the buffer, so at + 4 must
// not exceed its size.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void PutU64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Offset of entry i's fixed part in Sample(): header, u16 name length + "ui", then entries.
size_t EntryAt(const std::vector<uint8_t>& b, int i) {
    // Walks the entries through their own path lengths, a little-endian u16 at +2, so call it
    // before damaging those. In Sample() entry 0 is at 36 and its path has 19 characters, which
    // puts entry 1 at 36 + 20 + 19 = 75.
    size_t at = 32 + 2 + 2;
    for (int k = 0; k < i; ++k) at += 20 + (b[at + 2] | b[at + 3] << 8);
    return at;
}

}  // namespace

TEST(BundleFormat, WrittenIndexReadsBackWithKindsOffsetsAndName) {
    auto bytes = Sample();
    BundleIndex index = BundleIndex::Parse(bytes, bytes.size(), "ui");
    EXPECT_EQ(index.name, "ui");
    ASSERT_EQ(index.entries.size(), 3u);
    EXPECT_EQ(index.entries[1].path, "Assets/UI/Icon.png");
    EXPECT_EQ(index.entries[1].kind, AssetKind::Texture);
    EXPECT_EQ(index.entries[2].kind, AssetKind::Scene);
    // Offsets count from dataStart, not from the start of the file: "hello" fills bytes 0 to 4, so
    // the 16 bytes of the icon cover 5 to 20.
    EXPECT_EQ(index.entries[1].offset, 5u);
    EXPECT_EQ(index.entries[1].size, 16u);
    EXPECT_EQ(index.dataStart + index.dataSize, bytes.size());
    EXPECT_EQ(std::string(bytes.begin() + index.dataStart + 5, bytes.begin() + index.dataStart + 21),
              "not really a png");
    // Lookup ignores case and takes either slash, but needs the whole path: leaving off the
    // extension finds nothing.
    EXPECT_EQ(index.IndexOf("assets\\ui\\ICON.PNG"), 1u);
    EXPECT_EQ(index.IndexOf("Assets/UI/Icon"), BundleIndex::npos);
}

TEST(BundleFormat, KindsFollowTheExtension) {
    EXPECT_EQ(AssetKindForPath("a/B.WAV"), AssetKind::Audio);
    EXPECT_EQ(AssetKindForPath("a/b.ogg"), AssetKind::Audio);
    EXPECT_EQ(AssetKindForPath("a/b.png"), AssetKind::Texture);
    EXPECT_EQ(AssetKindForPath("a/Panel.template"), AssetKind::Template);
    EXPECT_EQ(AssetKindForPath("a/Town.scene"), AssetKind::Scene);
    EXPECT_EQ(AssetKindForPath("a/b.json"), AssetKind::Text);
}

TEST(BundleFormat, WriterRefusesAPathTwiceIgnoringCase) {
    BundleWriter w("b");
    w.Add("Assets/A.txt", Bytes("1"));
    EXPECT_THROW(w.Add("assets/a.TXT", Bytes("2")), BundleFormatError);
}

struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* expected;  // part of the error message
    // Found by gtest through argument-dependent lookup, so a failing case prints its label instead
    // of the raw bytes of the struct.
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }
};

class DamagedBundle : public AssetTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedBundle, FailsWithAnErrorNamingTheFaultNeverACrash) {
    auto bytes = Sample();
    GetParam().apply(bytes);
    try {
        BundleIndex::Parse(bytes, bytes.size(), "ui");
        // FAIL returns from the test at once, so the loading checks below run only for bytes the
        // parser has refused.
        FAIL() << "a damaged bundle parsed";
    } catch (const BundleFormatError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().expected));
    }
    // The same bundle as a file and as a stream: no bundle, one error line naming the file.
    const std::string file = dir / "ui";
    io::File::WriteAllBytes(file, bytes);
    EXPECT_EQ(AssetBundle::LoadFromFile(file), nullptr);
    auto stream = std::make_shared<io::MemoryStream>(std::span<const uint8_t>(bytes));
    EXPECT_EQ(AssetBundle::LoadFromStream(stream), nullptr);
    // One error from the file and one from the stream, in that order; the direct Parse above adds
    // none because it only throws. The stream has no path, so only errors[0] is checked for the
    // file name.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr(file));
    EXPECT_THAT(errors[0], ::testing::HasSubstr(GetParam().expected));
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

// The header fields hit here are the version at 8, flags at 12, entry count at 16 and index size
// at 20. In an entry, +4 is the data offset and +12 the size, both u64. The huge size matters
// because a plain sum wraps: 21 + (2^64 - 1) gives 20, which would seem to fit in the 23 data
// bytes. Setting the high byte of a path length to 0x40 turns 20 into 16404, far past the index.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBundle,
    ::testing::Values(
        Damage{"empty", [](auto& b) { b.clear(); }, "too short"},
        Damage{"header cut", [](auto& b) { b.resize(20); }, "too short"},
        Damage{"bad magic", [](auto& b) { b[0] = 'X'; }, "bad header"},
        Damage{"future version", [](auto& b) { PutU32(b, 8, 2); }, "version 2 is not supported"},
        Damage{"flags", [](auto& b) { PutU32(b, 12, 1); }, "flags"},
        Damage{"index cut", [](auto& b) { b.resize(40); }, "index"},
        Damage{"data cut", [](auto& b) { b.resize(b.size() - 1); }, "truncated"},
        Damage{"index size past end", [](auto& b) { PutU32(b, 20, 1u << 30); }, "runs past the end"},
        Damage{"too many entries", [](auto& b) { PutU32(b, 16, 1000000); }, "more than its size can hold"},
        Damage{"one entry too many", [](auto& b) { PutU32(b, 16, 4); }, "cut short"},
        Damage{"one entry too few", [](auto& b) { PutU32(b, 16, 2); }, "after its last entry"},
        Damage{"offset outside data", [](auto& b) { PutU64(b, EntryAt(b, 1) + 4, 1u << 20); }, "points outside"},
        Damage{"size outside data", [](auto& b) { PutU64(b, EntryAt(b, 2) + 12, ~0ull); }, "points outside"},
        Damage{"unknown kind", [](auto& b) { b[EntryAt(b, 0)] = 9; }, "unknown kind 9"},
        Damage{"path length past index", [](auto& b) { b[EntryAt(b, 2) + 3] = 0x40; }, "cut short"},
        Damage{"name cut", [](auto& b) { b[32] = 0xff; }, "cut short"}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in a case name, so "header cut"
        // becomes "header_cut". Labels must stay distinct after this replacement.
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(AssetTest, RepeatedPathInAnIndexIsRefused) {
    // Two entries whose paths differ only in case, written by hand (the writer refuses them).
    BundleWriter a("x");
    a.Add("Assets/A.txt", Bytes("1"));
    a.Add("Assets/B.txt", Bytes("2"));
    auto bytes = a.Finish();
    // Start of the second entry: header, name length, the one-letter name, then the first entry's
    // 20 fixed bytes and its 12-character path, 67 in all.
    const size_t second = 32 + 2 + 1 + 20 + 12;
    // Skips the fixed part and the 7 characters of "Assets/". The replacement keeps the path
    // length, so the duplicate is the only thing wrong with the index.
    bytes[second + 20 + 7] = 'a';  // "Assets/B.txt" -> "Assets/a.txt"
    EXPECT_THROW(
        {
            try {
                BundleIndex::Parse(bytes, bytes.size(), "x");
            } catch (const BundleFormatError& e) {
                EXPECT_THAT(e.what(), ::testing::HasSubstr("repeats a path"));
                // Rethrown so that EXPECT_THROW still sees the exception after its text has been
                // checked.
                throw;
            }
        },
        BundleFormatError);
}
