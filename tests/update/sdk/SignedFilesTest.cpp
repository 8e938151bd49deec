// Signed object files: what loads, and every kind of damage that loads as nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/File.h"
#include "tests/update/sdk/SdkFixture.h"
#include "update/karvo/Serialization.h"
#include "update/sdk/MyFileSystem.h"
#include "update/sdk/Utility.h"

using engine::io::FileAccess;
using engine::io::FileMode;
using KarvoSDK::FileLocator;
using KarvoSDK::Location;
using KarvoSDK::MyFileSystem;
using KarvoSDK::Utility;
using update_tests::SdkFixture;

namespace {

// An object shaped like the update plan: four lists, in order.
struct Plan {
    std::vector<std::string> a, b, c, d;
    // Compares all four lists, which lets a loaded plan be checked against the saved one in a
    // single expectation.
    bool operator==(const Plan&) const = default;
    void WriteTo(engine::io::Stream& s) const {
        // Nothing in the stream names a list, so the order a, b, c, d is the format, and ReadFrom
        // must go through them in the same order.
        for (const auto* list : {&a, &b, &c, &d}) Karvo::Serialization::WriteToStream(s, *list);
    }
    static Plan ReadFrom(engine::io::Stream& s) {
        Plan p;
        for (auto* list : {&p.a, &p.b, &p.c, &p.d}) Karvo::Serialization::ReadFromStream(s, *list);
        return p;
    }
};

// Counts which files are opened.
class CountingFileSystem final : public MyFileSystem {
public:
    using MyFileSystem::MyFileSystem;
    std::vector<std::string> opened;
    std::unique_ptr<engine::io::Stream> Open(Location l, const std::string& name, FileMode m, FileAccess a) override {
        // Recorded before the call is passed on, so an attempt that fails to open counts too. Only
        // the name is kept, not the location.
        opened.push_back(name);
        return MyFileSystem::Open(l, name, m, a);
    }
};

class SignedFilesTest : public ::testing::Test {
protected:
    // The place on disk of a file in Location::Update. Tests use it to damage or read files
    // directly, without adding to the list of opened names.
    std::string Path(const std::string& name) { return env_.data("update/" + name); }

    // Declared before fs_, so the engine exists when the file system is built and is destroyed
    // after it.
    SdkFixture env_;
    CountingFileSystem fs_;
    const FileLocator info_{Location::Update, "info"};
    // The lists have different lengths and one is empty, so a reader that loses its place between
    // lists gives a different plan.
    const Plan plan_{{"a", "b"}, {}, {"c"}, {"d", "e", "f"}};
};

TEST_F(SignedFilesTest, SavedObjectLoadsBackWithARawDigestBesideIt) {
    Utility::SaveObjectToFile(fs_, info_, plan_);
    EXPECT_EQ(Utility::LoadObjectFromFile<Plan>(fs_, info_), plan_);
    std::vector<uint8_t> signature = engine::io::File::ReadAllBytes(Path("info.sign"));
    // An MD5 digest is 16 raw bytes, where its hex text would be 32. The check has to stop the
    // test, because the copy below writes as many bytes as the file held into a fixed-size digest.
    ASSERT_EQ(signature.size(), 16u);
    EXPECT_TRUE(Utility::VerifyFile(fs_, info_, Utility::SignFile(fs_, info_)));
    Utility::Digest stored{};
    std::copy(signature.begin(), signature.end(), stored.begin());
    EXPECT_EQ(stored, engine::crypto::Md5::Hash(engine::io::File::ReadAllBytes(Path("info"))));
}

TEST_F(SignedFilesTest, DamageLoadsAsNothing) {
    struct Case {
        const char* what;
        // A plain function pointer is enough since the lambdas capture nothing; each gets both
        // paths and changes the file it is about.
        void (*damage)(const std::string& data, const std::string& sign);
    };
    const Case kCases[] = {
        {"one byte appended",
         [](const std::string& d, const std::string&) { engine::io::File::AppendAllText(d, "x"); }},
        {"data cut short",
         [](const std::string& d, const std::string&) {
             auto b = engine::io::File::ReadAllBytes(d);
             b.pop_back();
             engine::io::File::WriteAllBytes(d, b);
         }},
        {"data file missing", [](const std::string& d, const std::string&) { engine::io::File::Delete(d); }},
        {"signature missing", [](const std::string&, const std::string& s) { engine::io::File::Delete(s); }},
        {"signature of 15 bytes",
         [](const std::string&, const std::string& s) {
             auto b = engine::io::File::ReadAllBytes(s);
             b.pop_back();
             engine::io::File::WriteAllBytes(s, b);
         }},
        {"signature flipped",
         [](const std::string&, const std::string& s) {
             auto b = engine::io::File::ReadAllBytes(s);
             // One bit changes and the length stays 16, so only comparing the digests can notice
             // it.
             b[3] ^= 1;
             engine::io::File::WriteAllBytes(s, b);
         }},
        {"signed but undecodable",
         [](const std::string& d, const std::string&) { engine::io::File::WriteAllText(d, "\xFF\xFF\xFF\xFF"); }},
    };
    for (const Case& c : kCases) {
        // Saved anew for each case, which undoes the damage of the one before, deleted files
        // included.
        Utility::SaveObjectToFile(fs_, info_, plan_);
        c.damage(Path("info"), Path("info.sign"));
        // Signs the damaged bytes again so that the digest matches and the load gets as far as
        // decoding, which then has to fail. The case is picked by its label, so the text here and
        // in the table must stay the same.
        if (std::string(c.what) == "signed but undecodable") Utility::SignFile(fs_, info_, Utility::SignatureOf(info_));
        EXPECT_FALSE(Utility::LoadObjectFromFile<Plan>(fs_, info_).has_value()) << c.what;
    }
}

TEST_F(SignedFilesTest, ShortSignatureIsRejectedWithoutReadingTheDataFile) {
    Utility::SaveObjectToFile(fs_, info_, plan_);
    engine::io::File::WriteAllBytes(Path("info.sign"), std::vector<uint8_t>(15, 0));
    // Saving went through the same file system, so its opens are dropped before the load is
    // watched.
    fs_.opened.clear();
    EXPECT_FALSE(Utility::LoadObjectFromFile<Plan>(fs_, info_).has_value());
    // The whole list is compared: a length of 15 settles the matter, and "info" is never opened.
    EXPECT_EQ(fs_.opened, std::vector<std::string>{"info.sign"});
}

TEST_F(SignedFilesTest, DeleteObjectRemovesBothFiles) {
    Utility::SaveObjectToFile(fs_, info_, plan_);
    // Only the data file's locator is passed; the signature beside it has to go as well.
    Utility::DeleteObject(fs_, info_);
    EXPECT_FALSE(fs_.Exists(Location::Update, "info"));
    EXPECT_FALSE(fs_.Exists(Location::Update, "info.sign"));
}

TEST_F(SignedFilesTest, TextHelpersWriteUtf8WithoutMarkAndReadLines) {
    Utility::WriteAllText(fs_, FileLocator(Location::Download, "t"), "一\r\ntwo");
    // The first character takes 3 bytes in UTF-8, then 2 for the line end and 3 for "two", 8 in
    // all. A byte order mark would add 3 more.
    EXPECT_EQ(engine::io::File::ReadAllBytes(env_.data("download/t")).size(), 3u + 2 + 3);
    auto reader = Utility::OpenText(fs_, FileLocator(Location::Download, "t"));
    EXPECT_EQ(reader.ReadLine(), "一");
    EXPECT_EQ(reader.ReadLine(), "two");
    // The end of the text is nullopt, which keeps it apart from an empty line.
    EXPECT_EQ(reader.ReadLine(), std::nullopt);
}

}  // namespace
