// The package reader over real zip files made by the zip tool and by Python's zipfile: what is
// indexed under a base folder, letter case, Zip64, comments, duplicates, entries that are not
// stored or whose sizes run past the file, and reading entries in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/io/IoErrors.h"
#include "tests/update/android/PackageFixture.h"
#include "update/android/APKFileSystem.h"
#include "update/karvo/Errors.h"

using KarvoSDK::Android::APKFileSystem;
using update_tests::PackageBuilder;

namespace {

std::set<std::string> Names(const APKFileSystem& apk) {
    return std::set<std::string>(apk.GetFiles().begin(), apk.GetFiles().end());
}

std::string ReadAll(engine::io::Stream& s) {
    std::vector<uint8_t> bytes = s.ReadToEnd();
    return std::string(bytes.begin(), bytes.end());
}

class APKFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string compressible(20000, 'z');
        stored_ = {
            pkg_.Put("assets/bundles/ui/a.bin", "bundle-a"),
            pkg_.Put("assets/bundles/top.bin", "top-level"),
            pkg_.Put("assets/bundles/empty.bin", ""),
            pkg_.Put("assets/bin/Data/x", "engine data"),
            pkg_.Put("assets/Bundles/upper.bin", "upper-case folder"),
            pkg_.Put("assets/other/y", "other folder"),
            pkg_.Put("lib/z", "not an asset"),
            pkg_.Put("assets\\bundles\\win.bin", "backslash name"),
        };
        pkg_.Zip("-0", stored_);
        // A folder entry, and a deflated one.
        pkg_.Put("assets/bundles/sub/keep", "k");
        pkg_.Zip("-0", {"assets/bundles/sub/"});
        pkg_.Put("assets/bundles/packed.txt", compressible);
        pkg_.Zip("-9", {"assets/bundles/packed.txt"});
    }

    PackageBuilder pkg_;
    std::vector<std::string> stored_;
};

TEST_F(APKFileSystemTest, IndexesStoredFilesBelowTheBaseFolderOnly) {
    APKFileSystem apk(pkg_.Path(), "bundles");
    EXPECT_EQ(Names(apk), (std::set<std::string>{"ui/a.bin", "top.bin", "empty.bin", "upper.bin", "win.bin"}));
    // Left out: assets/bin/..., other folders, non-assets, the folder entry, the deflated entry.
    EXPECT_FALSE(apk.Exists("packed.txt"));
    EXPECT_FALSE(apk.Exists("sub/"));
}

TEST_F(APKFileSystemTest, EveryFormOfTheBaseFolderIndexesTheSameEntries) {
    const std::set<std::string> expected = Names(APKFileSystem(pkg_.Path(), "bundles"));
    for (const char* base : {"/bundles", "bundles/", "\\bundles\\", "BUNDLES"}) {
        EXPECT_EQ(Names(APKFileSystem(pkg_.Path(), base)), expected) << "'" << base << "'";
    }
    EXPECT_EQ(APKFileSystem::NormalizeBasePath("/a\\b"), "a/b/");
    EXPECT_EQ(APKFileSystem::NormalizeBasePath(""), "");
    EXPECT_EQ(APKFileSystem::NormalizeBasePath("//x"), "/x/");  // only one leading "/" goes
}

TEST_F(APKFileSystemTest, WithoutBaseFolderEverythingUnderAssetsButBin) {
    APKFileSystem apk(pkg_.Path(), "");
    EXPECT_EQ(Names(apk), (std::set<std::string>{"bundles/ui/a.bin", "bundles/top.bin", "bundles/empty.bin",
                                                 "Bundles/upper.bin", "other/y", "bundles/win.bin"}));
    // "bin" as the base folder finds nothing: assets/bin is never indexed.
    EXPECT_TRUE(APKFileSystem(pkg_.Path(), "bin").GetFiles().empty());
}

TEST_F(APKFileSystemTest, LookupsIgnoreLetterCaseAndReadTheBytesInPlace) {
    APKFileSystem apk(pkg_.Path(), "bundles");
    struct Case {
        const char* asked;
        std::string content;
    };
    const Case kCases[] = {
        {"ui/a.bin", "bundle-a"}, {"UI/A.BIN", "bundle-a"},      {"Top.Bin", "top-level"},
        {"empty.bin", ""},        {"win.bin", "backslash name"},
    };
    for (const Case& c : kCases) {
        ASSERT_TRUE(apk.Exists(c.asked)) << c.asked;
        EXPECT_EQ(apk.GetLength(c.asked), static_cast<int64_t>(c.content.size())) << c.asked;
        auto s = apk.OpenRead(c.asked);
        EXPECT_FALSE(s->CanWrite());
        EXPECT_EQ(s->Length(), static_cast<int64_t>(c.content.size()));
        EXPECT_EQ(ReadAll(*s), c.content) << c.asked;
    }
}

TEST_F(APKFileSystemTest, StreamsOverDifferentEntriesAreIndependent) {
    APKFileSystem apk(pkg_.Path(), "bundles");
    auto a = apk.OpenRead("ui/a.bin");
    auto b = apk.OpenRead("top.bin");
    uint8_t buf[4];
    ASSERT_EQ(a->Read(buf, 0, 3), 3);
    EXPECT_EQ(ReadAll(*b), "top-level");
    EXPECT_EQ(ReadAll(*a), "dle-a");
}

TEST_F(APKFileSystemTest, MissingNamesFailWithTheirName) {
    APKFileSystem apk(pkg_.Path(), "bundles");
    EXPECT_FALSE(apk.Exists("nope.bin"));
    for (int op = 0; op < 2; ++op) {
        try {
            if (op == 0)
                apk.GetLength("nope.bin");
            else
                apk.OpenRead("nope.bin");
            ADD_FAILURE() << "no error";
        } catch (const engine::io::FileNotFoundException& e) {
            EXPECT_NE(std::string(e.what()).find("nope.bin"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(APKFileSystem(pkg_.dir() / "missing.zip", "bundles"), engine::io::FileNotFoundException);
}

TEST(APKFileSystemZipTest, Zip64ArchiveIsIndexedWhenItsZip64FieldComesFirst) {
    PackageBuilder pkg;
    pkg.Put("assets/bundles/a", "zip64 entry");
    // -fz writes Zip64 records (end record offset 0xFFFFFFFF, sizes in the extra field);
    // -X leaves out the other extra fields, so the Zip64 one is the first.
    pkg.Zip("-0 -fz -X", {"assets/bundles/a"}, "z64.zip");
    APKFileSystem apk(pkg.Path("z64.zip"), "bundles");
    ASSERT_TRUE(apk.Exists("a"));
    EXPECT_EQ(apk.GetLength("a"), 11);
    EXPECT_EQ(ReadAll(*apk.OpenRead("a")), "zip64 entry");

    // With a timestamp field first the Zip64 sizes are not looked for: the entry's sizes
    // disagree and it is left out.
    pkg.Zip("-0 -fz", {"assets/bundles/a"}, "z64ut.zip");
    EXPECT_FALSE(APKFileSystem(pkg.Path("z64ut.zip"), "bundles").Exists("a"));
}

TEST(APKFileSystemZipTest, CommentHoldingTheEndSignatureHidesTheRealRecord) {
    PackageBuilder pkg;
    pkg.Put("assets/bundles/a", "aaa");
    pkg.Zip("-0", {"assets/bundles/a"});
    ASSERT_TRUE(APKFileSystem(pkg.Path(), "bundles").Exists("a"));
    // The scan from the back meets the comment's copy first and reads garbage counts.
    pkg.Comment("note PK\\005\\006 this is not an end record");
    EXPECT_TRUE(APKFileSystem(pkg.Path(), "bundles").GetFiles().empty());
}

TEST(APKFileSystemZipTest, NameTwiceIgnoringCaseIsAFormatError) {
    PackageBuilder pkg;
    pkg.Put("assets/bundles/Dup.bin", "1");
    pkg.Put("assets/bundles/dup.bin", "2");
    pkg.Zip("-0", {"assets/bundles/Dup.bin", "assets/bundles/dup.bin"});
    try {
        APKFileSystem apk(pkg.Path(), "bundles");
        FAIL() << "no error";
    } catch (const Karvo::FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("dup.bin"), std::string::npos) << e.what();
    }
    // Under another base folder the two are not indexed, so there is no clash.
    EXPECT_NO_THROW(APKFileSystem(pkg.Path(), "other"));
}

TEST(APKFileSystemZipTest, NotAZipGivesAnEmptyIndex) {
    PackageBuilder pkg;
    std::string path = pkg.dir().Write("plain.txt", std::string(5000, 'x'));
    EXPECT_TRUE(APKFileSystem(path, "bundles").GetFiles().empty());
}

// Archives written by Python's zipfile, then, where a case needs a damaged record, patched in
// place: the central header of NAME gets both sizes set to SIZE (no Zip64 field added).
const char* const kPatchCentralSizes = R"(
import struct, zipfile
def patch_central_sizes(name, size):
    data = bytearray(open(ZIP, 'rb').read())
    at = data.find(b'PK\x01\x02')
    while at >= 0:
        length = struct.unpack_from('<H', data, at + 28)[0]
        if data[at + 46:at + 46 + length] == name.encode():
            struct.pack_into('<II', data, at + 20, size, size)
            open(ZIP, 'wb').write(data)
            return
        at = data.find(b'PK\x01\x02', at + 4)
    raise SystemExit('no central header for ' + name)
)";

class PythonZipTest : public ::testing::Test {
protected:
    PythonZipTest() {
        engine_.log().messageReceived.AddListener(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Warning) warnings_ += text + "\n";
            });
    }
    engine::Engine engine_;
    PackageBuilder pkg_;
    std::string warnings_;
};

TEST_F(PythonZipTest, DeflatedEntryWhoseSizesAreEqualIsNotIndexed) {
    // Deflate leaves a short text about as long as it was: look for one it leaves exactly as long.
    pkg_.Python(std::string(kPatchCentralSizes) + R"(
import io
def deflated_size(data):
    with zipfile.ZipFile(io.BytesIO(), 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('x', data)
        return z.getinfo('x').compress_size
data = next(d for d in (b'metadata-' + b'x' * k for k in range(1, 500)) if deflated_size(d) == len(d))
with zipfile.ZipFile(ZIP, 'w') as z:
    z.writestr('assets/bundles/stored.txt', b'stored bytes', zipfile.ZIP_STORED)
    z.writestr('assets/bundles/meta.txt', data, zipfile.ZIP_DEFLATED)
    info = z.getinfo('assets/bundles/meta.txt')
    assert info.compress_size == info.file_size and info.compress_type == zipfile.ZIP_DEFLATED
)");
    APKFileSystem apk(pkg_.Path(), "bundles");
    EXPECT_EQ(Names(apk), (std::set<std::string>{"stored.txt"}));
    EXPECT_EQ(ReadAll(*apk.OpenRead("stored.txt")), "stored bytes");
}

TEST_F(PythonZipTest, EntryWhoseDataWouldEndPastTheFileIsLeftOutWithAWarningNamingIt) {
    struct Case {
        const char* what;
        const char* size;
    };
    // A Zip64 entry whose extra field is missing keeps all ones as its sizes; a damaged size
    // runs past the end as well. Either would read on into the central directory and beyond.
    for (const Case& c : {Case{"zip64 without its extra field", "0xFFFFFFFF"}, Case{"data past the end", "100000"}}) {
        SCOPED_TRACE(c.what);
        warnings_.clear();
        pkg_.Python(std::string(kPatchCentralSizes) + R"(
with zipfile.ZipFile(ZIP, 'w', zipfile.ZIP_STORED) as z:
    z.writestr('assets/bundles/good.bin', b'good bytes')
    z.writestr('assets/bundles/broken.bin', b'only a few bytes')
    z.writestr('assets/bundles/after.bin', b'after')
patch_central_sizes('assets/bundles/broken.bin', )" +
                    c.size + R"()
)");
        APKFileSystem apk(pkg_.Path(), "bundles");
        EXPECT_EQ(Names(apk), (std::set<std::string>{"good.bin", "after.bin"}));
        EXPECT_EQ(ReadAll(*apk.OpenRead("after.bin")), "after");
        EXPECT_NE(warnings_.find("assets/bundles/broken.bin"), std::string::npos) << warnings_;
    }
}

TEST_F(PythonZipTest, EntriesWhoseLocalHeaderLacksItsSignatureAreLeftOutOfALargePackage) {
    // Enough entries far apart that their local headers are read by several threads; damaged
    // headers at the start, in the middle and at the end of the list.
    pkg_.Python(R"(
import zipfile
data = b'x' * 5000
with zipfile.ZipFile(ZIP, 'w', zipfile.ZIP_STORED) as z:
    for i in range(3000):
        z.writestr('assets/bundles/f%04d.bin' % i, b'%04d' % i + data)
    offsets = {i.filename: i.header_offset for i in z.infolist()}
raw = bytearray(open(ZIP, 'rb').read())
for i in (0, 1, 1499, 1500, 2998, 2999):
    raw[offsets['assets/bundles/f%04d.bin' % i]] = ord('Q')
open(ZIP, 'wb').write(raw)
)");
    APKFileSystem apk(pkg_.Path(), "bundles");
    EXPECT_EQ(apk.GetFiles().size(), 3000u - 6);
    for (int i : {0, 1, 1499, 1500, 2998, 2999}) {
        char name[16];
        std::snprintf(name, sizeof name, "f%04d.bin", i);
        EXPECT_FALSE(apk.Exists(name)) << name;
        EXPECT_THROW(apk.OpenRead(name), engine::io::FileNotFoundException) << name;
    }
    for (int i : {2, 1000, 1498, 1501, 2997}) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.BIN", i);
        auto stream = apk.OpenRead(name);
        EXPECT_EQ(ReadAll(*stream).substr(0, 5), std::string(name + 1, 4) + "x") << name;
    }
}

}  // namespace
