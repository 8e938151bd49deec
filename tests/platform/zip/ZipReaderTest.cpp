// The zip reader against archives made at test time by Debian's zip command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/TempDir.h"

using engine::zip::ZipError;
using engine::zip::ZipMethod;
using engine::zip::ZipReader;
using testing_support::TempDir;

namespace {

void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

std::string Compressible() {
    std::string s;
    for (int i = 0; i < 2000; ++i) s += "line " + std::to_string(i % 7) + " of the script\n";
    return s;
}

std::string Noise(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 7;
    for (auto& c : s) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
    return s;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// An archive with a deflated text, a stored binary, nested folders and an empty file.
class ZipReaderPlain : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("pkg/lua/main.lua", Compressible());
        dir_.Write("pkg/lua/ui/deep/Panel.lua", "return {}\n");
        dir_.Write("pkg/empty.txt", "");
        dir_.Write("pkg/raw.bin", Noise(70000));
        Shell("cd '" + dir_.str() + "/pkg' && zip -q -r ../a.zip lua empty.txt && zip -q -0 ../a.zip raw.bin");
    }
    TempDir dir_;
};

TEST_F(ZipReaderPlain, ListsEntriesWithSizesAndMethods) {
    ZipReader zip(dir_ / "a.zip");
    const auto* main = zip.Find("lua/main.lua");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->method, ZipMethod::Deflated);
    EXPECT_EQ(main->size, Compressible().size());
    EXPECT_LT(main->compressedSize, main->size);
    EXPECT_FALSE(main->encrypted);

    const auto* raw = zip.Find("raw.bin");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->method, ZipMethod::Stored);
    EXPECT_EQ(raw->size, 70000u);
    EXPECT_EQ(raw->compressedSize, 70000u);

    ASSERT_NE(zip.Find("lua/ui/deep/"), nullptr);
    EXPECT_TRUE(zip.Find("lua/ui/deep/")->isFolder());
    EXPECT_TRUE(zip.Contains("lua/ui/deep/Panel.lua"));
    EXPECT_FALSE(zip.Contains("lua/UI/deep/Panel.lua"));  // names are case-sensitive
    EXPECT_FALSE(zip.Contains("/raw.bin"));
    std::vector<std::string> files;
    for (const auto& e : zip.entries())
        if (!e.isFolder()) files.push_back(e.name);
    std::sort(files.begin(), files.end());  // zip adds a folder's files in the file system's order
    EXPECT_EQ(files, (std::vector<std::string>{"empty.txt", "lua/main.lua", "lua/ui/deep/Panel.lua", "raw.bin"}));
}

TEST_F(ZipReaderPlain, ReadsEveryKindOfEntryExactly) {
    ZipReader zip(dir_ / "a.zip");
    EXPECT_EQ(zip.ReadText("lua/main.lua"), Compressible());
    EXPECT_EQ(zip.ReadText("lua/ui/deep/Panel.lua"), "return {}\n");
    EXPECT_EQ(zip.ReadText("empty.txt"), "");
    EXPECT_TRUE(Text(zip.Read("raw.bin")) == Noise(70000));
    // A reader can be moved and still reads.
    ZipReader moved = std::move(zip);
    EXPECT_EQ(moved.ReadText("lua/ui/deep/Panel.lua"), "return {}\n");
}

TEST_F(ZipReaderPlain, ErrorsNameTheArchiveAndTheEntry) {
    ZipReader zip(dir_ / "a.zip");
    try {
        zip.Read("lua/missing.lua");
        FAIL() << "no error";
    } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find("lua/missing.lua"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(dir_ / "a.zip"), std::string::npos) << e.what();
    }
    std::string notZip = dir_.Write("not.zip", "this is not an archive");
    for (const std::string& path : {notZip, dir_ / "absent.zip"}) {
        try {
            ZipReader bad(path);
            FAIL() << "opened " << path;
        } catch (const ZipError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

class ZipReaderEncrypted : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("src/scripts/boot.lua", Compressible());
        dir_.Write("src/scripts/key.bin", Noise(5000));
        Shell("cd '" + dir_.str() + "/src' && zip -q -r -P 'open sesame' ../enc.zip scripts");
    }
    TempDir dir_;
};

TEST_F(ZipReaderEncrypted, RightPasswordReadsTheEntries) {
    ZipReader zip(dir_ / "enc.zip", "open sesame");
    ASSERT_NE(zip.Find("scripts/boot.lua"), nullptr);
    EXPECT_TRUE(zip.Find("scripts/boot.lua")->encrypted);
    EXPECT_EQ(zip.ReadText("scripts/boot.lua"), Compressible());
    EXPECT_TRUE(Text(zip.Read("scripts/key.bin")) == Noise(5000));
}

// An archive stored inside another file (a package) is read in place over its window, the
// bytes around it ignored; errors name the archive by the name given.
TEST_F(ZipReaderEncrypted, AnArchiveInsideAnotherFileIsReadOverItsWindow) {
    const std::string archive = dir_.Read("enc.zip");
    const std::string outer = dir_.Write("outer.bin", Noise(777) + archive + Noise(999));
    ZipReader zip = ZipReader::InWindow(outer, 777, archive.size(), "pkg!/enc.zip", "open sesame");
    ASSERT_EQ(zip.entries().size(), ZipReader(dir_ / "enc.zip").entries().size());
    EXPECT_EQ(zip.ReadText("scripts/boot.lua"), Compressible());
    EXPECT_TRUE(Text(zip.Read("scripts/key.bin")) == Noise(5000));
    zip.SetPassword("wrong");
    try {
        zip.Read("scripts/boot.lua");
        FAIL() << "read with a wrong password";
    } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find("of zip archive 'pkg!/enc.zip'"), std::string::npos) << e.what();
    }
    for (uint64_t start : {uint64_t{0}, uint64_t{778}}) {  // windows that miss the archive
        try {
            ZipReader::InWindow(outer, start, archive.size(), "pkg!/enc.zip");
            FAIL() << "opened a window at " << start;
        } catch (const ZipError& e) {
            EXPECT_NE(std::string(e.what()).find("cannot open zip archive 'pkg!/enc.zip'"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(ZipReaderEncrypted, NoPasswordIsRefusedByName) {
    ZipReader zip(dir_ / "enc.zip");
    try {
        zip.Read("scripts/boot.lua");
        FAIL() << "read without a password";
    } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find("no password"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("scripts/boot.lua"), std::string::npos) << e.what();
    }
}

// Traditional zip encryption checks one byte of the password at open: about one wrong
// password in 256 passes it, and then only the inflater or the CRC at the end of the data can
// catch it. Over 1 200 tries the late path is all but certain to come up; no try may yield bytes.
TEST_F(ZipReaderEncrypted, NoWrongPasswordEverYieldsData) {
    ZipReader zip(dir_ / "enc.zip");
    int refused = 0;
    for (int i = 0; i < 600; ++i) {
        zip.SetPassword("wrong-" + std::to_string(i));
        for (const char* entry : {"scripts/boot.lua", "scripts/key.bin"}) {
            try {
                auto bytes = zip.Read(entry);
                ADD_FAILURE() << "password wrong-" << i << " read " << entry;
            } catch (const ZipError& e) {
                ++refused;
                EXPECT_NE(std::string(e.what()).find("wrong password"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(entry), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_EQ(refused, 1200);
    zip.SetPassword("open sesame");
    EXPECT_EQ(zip.ReadText("scripts/boot.lua"), Compressible());
}

// Streamed in chunks of every awkward size, an entry gives exactly what Read gives; under a
// wrong password the stream fails before its end, however small the chunks.
TEST_F(ZipReaderEncrypted, StreamedChunksMatchAndAWrongPasswordNeverReachesTheEnd) {
    ZipReader zip(dir_ / "enc.zip", "open sesame");
    for (size_t chunk : {size_t(1), size_t(7), size_t(2048), size_t(1) << 20}) {
        for (size_t i = 0; i < zip.entries().size(); ++i) {
            if (zip.entries()[i].isFolder()) continue;
            engine::zip::ZipEntryStream stream = zip.Open(i);
            std::vector<uint8_t> got, buffer(chunk);
            while (size_t n = stream.Read(buffer)) got.insert(got.end(), buffer.begin(), buffer.begin() + n);
            EXPECT_TRUE(got == zip.Read(zip.entries()[i].name)) << zip.entries()[i].name << " in chunks of " << chunk;
        }
    }
    for (int i = 0; i < 300; ++i) {
        zip.SetPassword("wrong-" + std::to_string(i));
        for (size_t e = 0; e < zip.entries().size(); ++e) {
            if (zip.entries()[e].isFolder()) continue;
            std::vector<uint8_t> buffer(512);
            EXPECT_THROW(
                {
                    engine::zip::ZipEntryStream stream = zip.Open(e);
                    while (stream.Read(buffer) != 0) {
                    }
                },
                ZipError)
                << "password wrong-" << i;
        }
    }
}

// What the writer stores (plain, deflated, AES-encrypted) the reader gives back, with the
// encryption flag as written.
TEST(ZipWriterTest, WrittenEntriesReadBackExactly) {
    TempDir dir;
    const std::string noise = Noise(70000);
    const std::vector<uint8_t> bytes(noise.begin(), noise.end());
    {
        engine::zip::ZipWriter zip(dir / "out.zip");
        zip.AddBytes("plain.bin", bytes, engine::zip::ZipWriter::Method::Store);
        zip.AddFile("file.txt", dir.Write("src.txt", Compressible()), engine::zip::ZipWriter::Method::Deflate);
        zip.SetPassword("secret");
        zip.AddBytes("dir/secret.bin", bytes, engine::zip::ZipWriter::Method::Deflate);
        zip.Close();
    }
    ZipReader zip(dir / "out.zip", "secret");
    EXPECT_TRUE(zip.Read("plain.bin") == bytes);
    EXPECT_EQ(zip.ReadText("file.txt"), Compressible());
    EXPECT_TRUE(zip.Read("dir/secret.bin") == bytes);
    EXPECT_FALSE(zip.Find("plain.bin")->encrypted);
    EXPECT_TRUE(zip.Find("dir/secret.bin")->encrypted);
    // Nothing is written before Close; a file that cannot be read fails it, naming the archive.
    engine::zip::ZipWriter bad(dir / "bad.zip");
    bad.AddFile("x", dir / "absent", engine::zip::ZipWriter::Method::Store);
    try {
        bad.Close();
        ADD_FAILURE() << "an archive of a missing file was written";
    } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "bad.zip"), std::string::npos) << e.what();
    }
}

}  // namespace
