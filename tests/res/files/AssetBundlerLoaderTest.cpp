/*
 * Writes a few tiny bundles to disk, as a zip or as a player folder depending on the platform
 * parameter, and checks that one loader reads both alike. The fixture lays down the content first,
 * then makes the engine with a profile pointing at it, and then calls Init on the loader. Tests go
 * through the loader or its file manager, and may add files under the data folder before they
 * load. An async load moves on when the test finishes it on the hand-driven backend and then steps
 * the engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetBundleCreateRequest.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/ManualAsyncBackend.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/IoErrors.h"
#include "platform/zip/ZipWriter.h"
#include "res/files/AssetBundlerLoader.h"
#include "tests/support/TempDir.h"

using namespace com::tolva::plugin::res;
using KarvoSDK::Location;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// The one asset's path comes from the name, so Bundle("ui", ...) holds "Assets/ui.txt". Tests call
// this again to get the expected length and bytes, which works as long as equal input gives equal
// output.
std::vector<uint8_t> Bundle(const std::string& name, const std::string& text) {
    engine::BundleWriter w(name);
    w.Add("Assets/" + name + ".txt", std::vector<uint8_t>(text.begin(), text.end()));
    return w.Finish();
}

// A block is a bundle name, with its dependencies after a colon, then asset paths indented by a
// space, then an empty line. "staged" is listed here but never packaged, so a test can tell a
// manifest entry from a file that can be loaded.
const char* kBuild = "ui:common\n Assets/ui.txt\n\ncommon\n Assets/common.txt\n\nstaged\n Assets/staged.txt\n\n";

// The same content shipped two ways: as the package zip (Android) and as a player folder.
class BundleAccessTest : public ::testing::TestWithParam<engine::RuntimePlatform> {
protected:
    // manual is declared before scope, so it already exists when scope takes it.
    BundleAccessTest() : scope(manual) {
        const bool android = GetParam() == engine::RuntimePlatform::Android;
        std::string package = dir / (android ? "game.apk" : "player");
        if (android) {
            engine::zip::ZipWriter zip(package);
            auto add = [&](const std::string& n, std::vector<uint8_t> b) {
                zip.AddBytes("assets/bundles/" + n, b, engine::zip::ZipWriter::Method::Store);
            };
            add("_build", std::vector<uint8_t>(kBuild, kBuild + strlen(kBuild)));
            add("ui", Bundle("ui", "packaged ui"));
            add("common", Bundle("common", "packaged common"));
            add("sub/nested", Bundle("nested", "x"));
            zip.Close();
        } else {
            // A player's streaming assets: <package>/StreamingAssets/bundles.
            const std::string bundles = package + "/StreamingAssets/bundles";
            // Making the subfolder makes its parents too, which the writes below need.
            engine::io::Directory::CreateDirectory(bundles + "/sub");
            engine::io::File::WriteAllText(bundles + "/_build", kBuild);
            engine::io::File::WriteAllBytes(bundles + "/ui", Bundle("ui", "packaged ui"));
            engine::io::File::WriteAllBytes(bundles + "/common", Bundle("common", "packaged common"));
            engine::io::File::WriteAllBytes(bundles + "/sub/nested", Bundle("nested", "x"));
        }
        engine::EngineOptions o;
        o.profile.platform = GetParam();
        o.profile.packagePath = package;
        o.profile.persistentDataPath = dir / "data";
        eng = std::make_unique<engine::Engine>(o);
        loader.Init();
    }
    // Runs while the engine and loader members still exist, and keeps loaded bundles from leaking
    // into the next test.
    ~BundleAccessTest() override { engine::AssetBundle::UnloadAllAssetBundles(true); }

    FileManager& files() { return *loader.fileManager(); }

    testing_support::TempDir dir;
    std::shared_ptr<engine::ManualAsyncBackend> manual = std::make_shared<engine::ManualAsyncBackend>();
    engine::ScopedAsyncBackend scope;
    std::unique_ptr<engine::Engine> eng;
    AssetBundlerLoader loader;
};

// A null bundle and a missing asset both give "(none)", so a failed load shows up as a text
// mismatch and not a crash.
std::string Text(const std::shared_ptr<engine::AssetBundle>& b, const std::string& path) {
    auto t = b ? b->LoadAsset<engine::TextAsset>(path) : nullptr;
    return t ? t->text() : "(none)";
}

}  // namespace

TEST_P(BundleAccessTest, InitialReadsThePackageOnAndroidAndTheFolderElsewhere) {
    EXPECT_TRUE(files().Exists(Location::Initial, "ui"));
    EXPECT_EQ(files().GetLength(Location::Initial, "ui"), int64_t(Bundle("ui", "packaged ui").size()));
    auto s = files().Open(Location::Initial, "common", engine::io::FileMode::Open, engine::io::FileAccess::Read);
    EXPECT_EQ(s->ReadToEnd(), Bundle("common", "packaged common"));
    // Only files directly in the folder are listed.
    EXPECT_THAT(files().GetFiles(Location::Initial), UnorderedElementsAre("_build", "ui", "common"));
    // Deleting in Initial leaves the package as it was.
    files().Delete(Location::Initial, "ui");
    EXPECT_TRUE(files().Exists(Location::Initial, "ui"));
    EXPECT_EQ(files().LocationToPath(Location::Download), dir / "data/download");
    // The test never makes this folder, so set-up must have.
    EXPECT_TRUE(engine::io::Directory::Exists(dir / "data/update"));
}

TEST_P(BundleAccessTest, UnknownLocationThrowsFromEveryPathOperation) {
    const auto bad = static_cast<Location>(4);
    EXPECT_THROW(files().LocationToPath(bad), engine::io::DirectoryNotFoundException);
    EXPECT_THROW(files().GetPath(bad, "ui"), engine::io::DirectoryNotFoundException);
    EXPECT_THROW(files().Open(bad, "ui", engine::io::FileMode::Open, engine::io::FileAccess::Read),
                 engine::io::DirectoryNotFoundException);
}

TEST_P(BundleAccessTest, ManifestQueriesAndBundlesFromThePackage) {
    // The look-up takes backslashes and other letter case: the manifest has "Assets/ui.txt".
    EXPECT_EQ(loader.GetBundleName("Assets\\UI.txt"), "ui");
    EXPECT_THAT(loader.GetBundleDependencies("ui"), ElementsAre("common"));
    auto ui = loader.LoadBundle("ui");
    EXPECT_EQ(Text(ui, "Assets/ui.txt"), "packaged ui");
    auto req = loader.LoadBundleAsync("common");
    ASSERT_TRUE(req);
    manual->FinishAll();
    eng->Step();
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(Text(req->assetBundle(), "Assets/common.txt"), "packaged common");
}

TEST_P(BundleAccessTest, DownloadOverlayWinsAndTheUpdateAreaIsNeverUsed) {
    engine::io::File::WriteAllBytes(dir / "data/download/ui", Bundle("ui", "downloaded ui"));
    engine::io::File::WriteAllBytes(dir / "data/update/staged", Bundle("staged", "staged"));
    auto ui = loader.LoadBundle("ui");
    EXPECT_EQ(Text(ui, "Assets/ui.txt"), "downloaded ui");
    EXPECT_EQ(ui->source(), dir / "data/download/ui");
    // The manifest lists "staged" and its file exists, but under data/update, so both kinds of
    // load give null.
    EXPECT_EQ(loader.LoadBundle("staged"), nullptr);
    EXPECT_EQ(loader.LoadBundleAsync("staged"), nullptr);
    // Dropped first, so the async load has to open the file again.
    ui->Unload(true);
    auto req = loader.LoadBundleAsync("ui");
    manual->FinishAll();
    eng->Step();
    EXPECT_EQ(Text(req->assetBundle(), "Assets/ui.txt"), "downloaded ui");
}

INSTANTIATE_TEST_SUITE_P(Platforms, BundleAccessTest,
                         ::testing::Values(engine::RuntimePlatform::Android, engine::RuntimePlatform::LinuxPlayer),
                         [](const auto& info) { return std::string(engine::PlatformName(info.param)); });
