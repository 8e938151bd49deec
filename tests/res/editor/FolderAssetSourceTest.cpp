// Assets read straight from a content source folder: which paths are served, decoding with the
// bundles' decoders, and when the same object comes back.
#include <filesystem>

#include "platform/engine/assets/ObjectTemplate.h"
#include "platform/engine/assets/TextAsset.h"
#include "res/editor/FolderAssetSource.h"
#include "tests/res/core/ResFixture.h"

namespace res_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads assets from files in a temporary folder and checks which paths the source serves and when
// it returns an object it made before. The fixture lays out files inside and outside the two
// listed folders, and each test asks the source for them by path. Load() answers null for a path
// it does not serve and for a file it cannot decode, and only the second is logged. While a caller
// holds an object and the file stays the same, repeated loads share it; a change or an unload ends
// that.
class FolderAssetSourceTest : public ResTest {
protected:
    FolderAssetSourceTest() {
        dir.Write("src/Assets/Text/Hello.txt", "hello");
        dir.Write("src/Assets/UI/Panel.template", R"({ "name": "Panel" })");
        dir.Write("src/Assets/UI/Broken.png", "not a png");
        dir.Write("src/Assets/Private/Key.txt", "secret");
        dir.Write("outside.txt", "outside");
        // The link lies in a listed folder but its target is outside the source folder. This
        // overload throws if the link cannot be created, so the test fails in its set-up on a
        // system that does not allow links.
        std::filesystem::create_symlink(dir / "outside.txt", dir / "src/Assets/Text/Link.txt");
        TakeLog();
    }
    // Members are initialised before the constructor's body runs, so the source is created while
    // the folder is still empty and has to look at the files when asked. One listed folder ends in
    // a slash and the other does not; both forms work.
    res::FolderAssetSource source{dir / "src", {"Assets/Text", "Assets/UI/"}};
};

TEST_F(FolderAssetSourceTest, ServesListedFilesByPathIgnoringCaseAndSlashes) {
    // Exact spelling, different case and backslashes must all lead to the same file.
    for (const char* path : {"Assets/Text/Hello.txt", "assets/text/HELLO.TXT", "Assets\\Text\\Hello.txt"}) {
        SCOPED_TRACE(path);
        auto text = std::dynamic_pointer_cast<engine::TextAsset>(source.Load(path, engine::AssetKind::Text));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "hello");
        EXPECT_EQ(text->Name(), "Assets/Text/Hello.txt");  // named as packed
        EXPECT_TRUE(source.Exists(path));
    }
    // Without a particular kind asked for, the file still decodes to a template. This path also
    // covers the listed folder written with a trailing slash.
    EXPECT_NE(std::dynamic_pointer_cast<engine::ObjectTemplate>(source.Load("Assets/UI/Panel.template", {})), nullptr);
}

TEST_F(FolderAssetSourceTest, RefusesWhatPackWouldNotShipAndPathsOutOfTheFolder) {
    // In turn: an unlisted folder, a way out through "..", a link that leads outside, an absolute
    // path, a missing file, a folder and an empty path.
    for (const char* path : {"Assets/Private/Key.txt", "Assets/Text/../Private/Key.txt", "Assets/Text/Link.txt",
                             "/etc/passwd", "Assets/Text/Missing.txt", "Assets/Text", ""}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(source.Load(path, {}), nullptr);
        EXPECT_FALSE(source.Exists(path));
    }
    // The file exists and is served as text, but a request for another kind gets null instead of
    // the wrong type.
    EXPECT_EQ(source.Load("Assets/Text/Hello.txt", engine::AssetKind::Audio), nullptr);  // another kind
    // Refusals are silent, so a caller learns of them from the null result alone.
    EXPECT_THAT(TakeLog(), testing::IsEmpty());
}

TEST_F(FolderAssetSourceTest, AFileThatDoesNotDecodeIsLoggedNamingIt) {
    // This path is served, so the failure lies in the content and is logged once with the file's
    // name.
    EXPECT_EQ(source.Load("Assets/UI/Broken.png", {}), nullptr);
    auto log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].type, Log_Type::LT_Error);
    EXPECT_THAT(log[0].text, HasSubstr("Failed to load \"Assets/UI/Broken.png\" from the content source"));
}

TEST_F(FolderAssetSourceTest, TheSameObjectWhileHeldAndUnchangedANewOneAfterAChangeOrAnUnload) {
    auto first = source.Load("Assets/Text/Hello.txt", {});
    EXPECT_EQ(source.Load("Assets/Text/Hello.txt", {}), first);
    // `first` is still held after the unload, so a new object cannot take its address and the
    // comparison below is meaningful.
    source.UnloadAsset(first);
    auto second = source.Load("Assets/Text/Hello.txt", {});
    EXPECT_NE(second, first);
    // The file changes while `second` is still held, which shows that holding an object does not
    // keep old content in use.
    dir.Write("src/Assets/Text/Hello.txt", "hello again");
    auto third = std::dynamic_pointer_cast<engine::TextAsset>(source.Load("Assets/Text/Hello.txt", {}));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->text(), "hello again");
}

}  // namespace
}  // namespace res_test
