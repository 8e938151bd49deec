// MD5 and SHA-256 against published test vectors, the streaming forms against the one-shot
// ones, file hashing against the openssl command line tool, and digests taken while the
// crypto library is still being set up on a warm-up helper.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/Md5.h"
#include "platform/crypto/Md5Worker.h"
#include "platform/crypto/Sha256.h"
#include "platform/crypto/WarmUp.h"
#include "tests/support/TempDir.h"

using engine::crypto::Md5;
using engine::crypto::Sha256;

namespace {

template <size_t N>
std::string Hex(const std::array<uint8_t, N>& d) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : d) {
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

std::string Pattern(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 7;
    for (auto& c : s) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

std::string RunCommand(const std::string& command) {
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) return {};
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
    return out;
}

struct Vector {
    std::string input;
    const char* md5;
    const char* sha256;
};

// RFC 1321 appendix A.5 and FIPS 180-2 / NIST examples.
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0",
     "f7846f55cf23e14eebeab5b4e1550cad5b509e3348fbc4efa3a1413d393cb650"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a", "f371bc4a311f2b009eef952dd83ca80e2b60026c8e935592d0f9c308453c813e"},
};

TEST(DigestTest, PublishedVectors) {
    for (const Vector& v : kVectors) {
        EXPECT_EQ(Hex(Md5::Hash(v.input)), v.md5) << "'" << v.input << "'";
        EXPECT_EQ(Hex(Sha256::Hash(v.input)), v.sha256) << "'" << v.input << "'";
    }
}

TEST(DigestTest, StreamingInPiecesMatchesOneShotAndRestartsAfterFinal) {
    std::string data = Pattern(100000);
    for (size_t piece : {1u, 3u, 63u, 64u, 65u, 4096u, 99999u}) {
        Md5 md5;
        Sha256 sha;
        for (size_t i = 0; i < data.size(); i += piece) {
            md5.Update(std::string_view(data).substr(i, piece));
            sha.Update(std::string_view(data).substr(i, piece));
        }
        EXPECT_EQ(md5.Final(), Md5::Hash(data)) << "pieces of " << piece;
        EXPECT_EQ(sha.Final(), Sha256::Hash(data)) << "pieces of " << piece;
        // After Final the context starts a new message.
        md5.Update("abc");
        EXPECT_EQ(Hex(md5.Final()), "900150983cd24fb0d6963f7d28e17f72");
    }
}

TEST(DigestTest, HashFileMatchesOpensslAcrossBufferBoundaries) {
    testing_support::TempDir dir;
    for (size_t size :
         {size_t{0}, size_t{1}, Md5::kFileBufferSize - 1, Md5::kFileBufferSize, Md5::kFileBufferSize * 2 + 17}) {
        std::string path = dir.Write("f" + std::to_string(size), Pattern(size));
        std::string tool = RunCommand("openssl md5 -r '" + path + "'");
        ASSERT_GE(tool.size(), 32u) << "openssl md5 gave no answer";
        EXPECT_EQ(Hex(Md5::HashFile(path)), tool.substr(0, 32)) << size << " bytes";
    }
}

TEST(DigestTest, WorkerHashesWhatItIsHandedInOrderAndStartsAfreshAfterFinal) {
    // More than the worker's queue holds, so Update also waits for room.
    const std::string data = Pattern(3 * engine::crypto::Md5Worker::kMaxQueuedBytes + 12345);
    engine::crypto::Md5Worker worker;
    for (size_t piece : {size_t{1000}, size_t{65536}, engine::crypto::Md5Worker::kMaxQueuedBytes * 2}) {
        for (size_t i = 0; i < data.size(); i += piece) {
            const std::string_view part = std::string_view(data).substr(i, piece);
            worker.Update(std::vector<uint8_t>(part.begin(), part.end()));
        }
        EXPECT_EQ(worker.Final(), Md5::Hash(data)) << "pieces of " << piece;
    }
    EXPECT_EQ(Hex(worker.Final()), "d41d8cd98f00b204e9800998ecf8427e");  // nothing since the last Final
}

TEST(DigestTest, WorkerDestroyedWithBytesQueuedStops) {
    auto worker = std::make_unique<engine::crypto::Md5Worker>();
    for (int i = 0; i < 16; ++i) worker->Update(std::vector<uint8_t>(65536, static_cast<uint8_t>(i)));
    worker.reset();  // joins without hashing the rest; must not hang or crash
    SUCCEED();
}

TEST(DigestTest, DigestsTakenWhileTheWarmUpHelperSetsUpTheLibraryMatchTheVectors) {
    // Each test runs in a process of its own, so the helper and these digests race for the
    // library's first use.
    engine::crypto::WarmUp warm;
    for (const Vector& v : kVectors) {
        EXPECT_EQ(Hex(Sha256::Hash(v.input)), v.sha256) << '"' << v.input << '"';
        EXPECT_EQ(Hex(Md5::Hash(v.input)), v.md5) << '"' << v.input << '"';
    }
}

TEST(DigestTest, HashFileOfMissingFileNamesIt) {
    try {
        Md5::HashFile("/nonexistent/corvane-md5-test");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/corvane-md5-test"), std::string::npos) << e.what();
    }
}

}  // namespace
