#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/MemoryStats.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/assets/AssetBundleCreateRequest.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/ObjectTemplate.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/SceneAsset.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/io/File.h"
#include "platform/io/FileStream.h"
#include "platform/io/MemoryStream.h"
#include "tests/platform/engine/assets/AssetFixture.h"

using namespace engine;
using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const char* kPanel =
    R"({ "name": "Panel", "components": [ { "type": "Recorder", "fields": { "tag": "panel", "peer": "Panel/Ok" } } ],
  "children": [ { "name": "Ok", "components": [ { "type": "Recorder", "fields": { "tag": "ok" } } ] } ] })";
const char* kTown =
    R"({ "name": "Town", "objects": [ { "name": "Square", "components": [ { "type": "Recorder", "fields": { "tag": "square" } } ] } ] })";

class BundleTest : public AssetTest {
protected:
    BundleTest() { ComponentRegistry::Instance().Register<Recorder>("Recorder"); }

    std::vector<uint8_t> Demo() {
        BundleWriter w("demo");
        w.Add("Assets/Demo/Hello.txt", Bytes("hello bundle"));
        w.Add("Assets/Demo/Icon.png", MakePng(3, 2));
        w.Add("Assets/Demo/Beep.wav", MakeWav({0, 16384, -32768, 32767}, 2, 8000));
        w.Add("Assets/Demo/Panel.template", Bytes(kPanel));
        w.Add("Assets/Demo/Town.scene", Bytes(kTown));
        return w.Finish();
    }
    std::string DemoFile() {
        const std::string f = dir / "demo";
        io::File::WriteAllBytes(f, Demo());
        return f;
    }
};

}  // namespace

TEST_F(BundleTest, EveryAssetKindLoadsByPathIgnoringCaseAndKind) {
    auto b = AssetBundle::LoadFromFile(DemoFile());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bundleName(), "demo");
    EXPECT_THAT(b->GetAllScenePaths(), ElementsAre("Assets/Demo/Town.scene"));

    auto text = b->LoadAsset<TextAsset>("assets\\demo\\HELLO.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello bundle");
    EXPECT_EQ(text->path(), "Assets/Demo/Hello.txt");

    auto tex = b->LoadAsset<Texture2D>("Assets/Demo/Icon.png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->PixelAt(2, 1), 0x140AC8FFu);

    auto clip = b->LoadAsset<AudioClip>("Assets/Demo/Beep.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->frames(), 2);
    EXPECT_THAT(clip->samples(), ElementsAre(0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f));

    // The same object again; another kind, or a path the bundle does not hold, is nothing.
    EXPECT_EQ(b->LoadAsset("Assets/Demo/Hello.txt"), text);
    EXPECT_EQ(b->LoadAsset("Assets/Demo/Hello.txt", AssetKind::Texture), nullptr);
    EXPECT_EQ(b->LoadAsset("Assets/Demo/Missing.txt"), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BundleTest, ReadsFromAWindowOfAStreamWithoutTheBytesAround) {
    std::vector<uint8_t> package = Bytes("leading bytes of some package ");
    const int64_t start = int64_t(package.size());
    auto demo = Demo();
    package.insert(package.end(), demo.begin(), demo.end());
    auto stream = std::make_shared<io::MemoryStream>(std::span<const uint8_t>(package));
    auto b = AssetBundle::LoadFromStream(stream, start);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->LoadAsset<TextAsset>("Assets/Demo/Hello.txt")->text(), "hello bundle");
}

// The package shrinks under a loaded bundle: the assets before the cut (an empty one too) load;
// the asset whose bytes are gone fails, every time, with a line naming the bundle and the asset,
// and a partly read asset is never handed out.
TEST_F(BundleTest, WindowCutShortAfterLoadingFailsTheAssetsPastTheCutWithTheirNames) {
    std::vector<uint8_t> package = Bytes("leading bytes of some package ");
    const int64_t start = int64_t(package.size());
    BundleWriter w("cut");
    w.Add("Assets/First.txt", Bytes("first asset"));
    w.Add("Assets/Empty.txt", Bytes(""));
    w.Add("Assets/Last.txt", Bytes(std::string(256 * 1024, 'x')));  // well past any read buffer
    auto bundle = w.Finish();
    package.insert(package.end(), bundle.begin(), bundle.end());
    const std::string file = dir / "game.apk";
    io::File::WriteAllBytes(file, package);
    auto stream = std::make_shared<io::FileStream>(file, io::FileMode::Open, io::FileAccess::Read);
    auto b = AssetBundle::LoadFromStream(stream, start, file + "!cut");
    ASSERT_TRUE(b);
    std::filesystem::resize_file(file, package.size() - 128 * 1024);

    EXPECT_EQ(b->LoadAsset<TextAsset>("Assets/First.txt")->text(), "first asset");
    EXPECT_EQ(b->LoadAsset<TextAsset>("Assets/Empty.txt")->bytes().size(), 0u);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(b->LoadAsset("Assets/Last.txt"), nullptr);
        ASSERT_EQ(errors.size(), size_t(attempt + 1));
        EXPECT_THAT(errors.back(), HasSubstr("bundle " + file + "!cut: cannot read the asset \"Assets/Last.txt\""));
    }
    EXPECT_EQ(b->loadedAssetCount(), 2u);
}

TEST_F(BundleTest, AssetThatCannotBeDecodedIsAnErrorLineAndNothing) {
    BundleWriter w("bad");
    w.Add("Assets/Bad.png", Bytes("plain text"));
    w.Add("Assets/Bad.wav", Bytes("RIFF...."));
    w.Add("Assets/Bad.template", Bytes("{ \"children\": 3 }"));
    w.WriteTo(dir / "bad");
    auto b = AssetBundle::LoadFromFile(dir / "bad");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->LoadAsset("Assets/Bad.png"), nullptr);
    EXPECT_EQ(b->LoadAsset("Assets/Bad.wav"), nullptr);
    EXPECT_EQ(b->LoadAsset("Assets/Bad.template"), nullptr);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], HasSubstr("Assets/Bad.png"));
    EXPECT_THAT(errors[0], HasSubstr("not a PNG"));
}

TEST_F(BundleTest, LoadedListRefusesASecondBundleOfTheSameName) {
    auto first = AssetBundle::LoadFromFile(WriteBundle("ui", {{"a.txt", "1"}}));
    ASSERT_TRUE(first);
    io::File::Copy(dir / "ui", dir / "ui-copy");
    EXPECT_EQ(AssetBundle::LoadFromFile(dir / "ui-copy"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("already loaded"));
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
    first->Unload(false);
    EXPECT_TRUE(AssetBundle::LoadFromFile(dir / "ui-copy"));
    EXPECT_EQ(AssetBundle::FindLoaded("ui")->source(), dir / "ui-copy");
}

TEST_F(BundleTest, UnloadWithObjectsDestroysThemWithoutKeepsThemUntilUnused) {
    auto b = AssetBundle::LoadFromFile(DemoFile());
    auto text = b->LoadAsset("Assets/Demo/Hello.txt");
    auto tex = b->LoadAsset("Assets/Demo/Icon.png");
    b->Unload(true);
    EXPECT_FALSE(b->isLoaded());
    EXPECT_FALSE(text->IsAlive());
    EXPECT_FALSE(tex->IsAlive());
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_EQ(b->LoadAsset("Assets/Demo/Hello.txt"), nullptr);
    EXPECT_THAT(errors.back(), HasSubstr("unloaded"));

    b = AssetBundle::LoadFromFile(dir / "demo");
    text = b->LoadAsset("Assets/Demo/Hello.txt");
    std::weak_ptr<Asset> dropped = b->LoadAsset("Assets/Demo/Icon.png");
    b->Unload(false);
    EXPECT_TRUE(text->IsAlive());
    EXPECT_FALSE(dropped.expired());  // kept until unused assets are released

    auto op = Resources::UnloadUnusedAssets();
    EXPECT_FALSE(op->isDone());
    manual->FinishAll();
    EXPECT_FALSE(dropped.expired());  // nothing changes before the integration step
    Frame();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(std::static_pointer_cast<UnloadUnusedAssetsOperation>(op)->releasedCount(), 1u);
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(text->IsAlive());  // still held here
}

// Unloading keeps the assets' memory with the process for the next load; releasing unused
// assets hands it back to the system.
TEST_F(BundleTest, MemoryOfUnloadedAssetsStaysForReuseUntilUnusedAssetsAreReleased) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator is not the C library's";
#endif
    constexpr int kAssets = 40;
    constexpr int64_t kMiB = 1 << 20;
    BundleWriter w("big");
    for (int i = 0; i < kAssets; ++i)
        w.Add("Assets/Big/" + std::to_string(i) + ".bytes", std::vector<uint8_t>(kMiB, 1));
    w.WriteTo(dir / "big");
    SystemMemoryStats memory;

    auto b = AssetBundle::LoadFromFile(dir / "big");
    ASSERT_TRUE(b);
    for (auto& name : b->GetAllAssetNames()) ASSERT_TRUE(b->LoadAsset(name));
    const int64_t loaded = memory.ReservedMemory();
    b->Unload(true);
    const int64_t unloaded = memory.ReservedMemory();
    EXPECT_GT(unloaded, loaded - 8 * kMiB) << "the freed assets' memory went back at once";

    auto op = Resources::UnloadUnusedAssets();
    manual->FinishAll();
    Frame();
    ASSERT_TRUE(op->isDone());
    EXPECT_LT(memory.ReservedMemory(), unloaded - (kAssets - 8) * kMiB) << "releasing unused assets kept the memory";
}

TEST_F(BundleTest, ReleasingUnusedAssetsOfALoadedBundleLoadsThemAfreshLater) {
    auto b = AssetBundle::LoadFromFile(DemoFile());
    auto kept = b->LoadAsset("Assets/Demo/Hello.txt");
    uint64_t firstId = b->LoadAsset("Assets/Demo/Icon.png")->InstanceId();
    EXPECT_EQ(b->loadedAssetCount(), 2u);
    EXPECT_EQ(AssetBundle::ReleaseUnused(), 1u);
    EXPECT_EQ(b->loadedAssetCount(), 1u);
    EXPECT_EQ(b->LoadAsset("Assets/Demo/Hello.txt"), kept);
    EXPECT_NE(b->LoadAsset("Assets/Demo/Icon.png")->InstanceId(), firstId);
}

TEST_F(BundleTest, AsyncLoadShowsProgressAndResultOnlyAtTheIntegrationStep) {
    auto req = AssetBundle::LoadFromFileAsync(DemoFile());
    ASSERT_EQ(manual->jobCount(), 1u);
    EXPECT_FALSE(req->isDone());
    manual->SetProgress(0, 0.25f);
    EXPECT_EQ(req->progress(), 0.0f);
    Frame();
    EXPECT_EQ(req->progress(), 0.25f);
    EXPECT_FALSE(req->isDone());

    int completions = 0;
    req->completed.AddListener([&](AsyncOperation&) { ++completions; });
    manual->Finish(0);
    EXPECT_FALSE(req->isDone());
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    Frame();
    EXPECT_TRUE(req->isDone());
    EXPECT_EQ(req->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(req->assetBundle());
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().front(), req->assetBundle());
    Frame();
    EXPECT_EQ(completions, 1);
}

TEST_F(BundleTest, AsyncLoadThatNeverArrivesStaysPendingAndAskingForItFinishesAtOnce) {
    auto late = AssetBundle::LoadFromFileAsync(DemoFile());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(late->isDone());
    EXPECT_EQ(late->progress(), 0.0f);

    auto bundle = late->assetBundle();  // as a caller that cannot wait does
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(late->isDone());
    EXPECT_TRUE(manual->job(0).done());
    Frame();  // the poll finds the request done and does not register it again
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
}

TEST_F(BundleTest, AsyncLoadOfAMissingOrDamagedFileFinishesWithoutABundleAndAnErrorLine) {
    auto missing = AssetBundle::LoadFromFileAsync(dir / "nope");
    io::File::WriteAllBytes(dir / "short", Bytes("CVBUNDLE"));
    auto damaged = AssetBundle::LoadFromStreamAsync(
        std::make_shared<io::MemoryStream>(std::span<const uint8_t>(Bytes("CVBUNDLE"))));
    manual->FinishAll();
    Frame();
    EXPECT_TRUE(missing->isDone());
    EXPECT_TRUE(damaged->isDone());
    EXPECT_EQ(missing->assetBundle(), nullptr);
    EXPECT_EQ(damaged->assetBundle(), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr(dir / "nope"));
    EXPECT_THAT(errors[1], HasSubstr("too short"));
}

TEST_F(BundleTest, RealWorkerThreadLoadsOffTheMainThread) {
    ScopedAsyncBackend real(std::make_shared<ThreadAsyncBackend>());
    auto req = AssetBundle::LoadFromFileAsync(DemoFile());
    for (int i = 0; i < 100000 && !req->isDone(); ++i) Frame();
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(req->assetBundle()->LoadAsset<TextAsset>("Assets/Demo/Hello.txt")->text(), "hello bundle");
}

TEST_F(BundleTest, TemplateInstantiatesANewTreeThatWakesLikeASceneAndResolvesItsReferences) {
    auto b = AssetBundle::LoadFromFile(DemoFile());
    auto tmpl = b->LoadAsset("Assets/Demo/Panel.template");
    ASSERT_TRUE(std::dynamic_pointer_cast<ObjectTemplate>(tmpl));
    auto one = Resources::Instantiate(tmpl);
    ASSERT_TRUE(one);
    EXPECT_THAT(Take(), ElementsAre("panel.peer=Panel/Ok", "panel.Awake", "ok.Awake"));
    EXPECT_EQ(one->scene(), &eng->scenes().activeScene());
    auto holder = SceneObject::Create("Holder");
    auto two = Resources::Instantiate(tmpl, holder.get());
    EXPECT_EQ(two->parent(), holder.get());
    EXPECT_NE(one, two);
    ASSERT_EQ(two->children().size(), 1u);
    EXPECT_EQ(two->children()[0]->Name(), "Ok");
    Take();
    Object::Destroy(one);
    EXPECT_THAT(Take(), ElementsAre("panel.OnDestroy", "ok.OnDestroy"));
    EXPECT_EQ(Resources::Instantiate(b->LoadAsset("Assets/Demo/Hello.txt")), nullptr);
}

TEST_F(BundleTest, SceneInABundleLoadsAsyncWithProgressActivationAndTheLoadedEvent) {
    AssetBundle::LoadFromFile(DemoFile());
    std::vector<std::string> loaded;
    eng->scenes().sceneLoaded.AddListener([&](Scene& s, LoadSceneMode m) {
        loaded.push_back(s.name() + (m == LoadSceneMode::Single ? "/single" : "/additive"));
    });
    auto op = eng->scenes().LoadAsync("Assets/Demo/Town.scene", LoadSceneMode::Single);
    op->allowSceneActivation = false;
    manual->SetProgress(0, 0.5f);
    Frame();
    EXPECT_EQ(op->progress(), 0.5f);
    manual->Finish(0);
    Frame();
    Frame();
    EXPECT_EQ(op->progress(), 0.9f);  // read, waiting for activation
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(loaded.empty());
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_THAT(loaded, ElementsAre("Town/single"));
    EXPECT_EQ(eng->scenes().activeScene().name(), "Town");
    EXPECT_TRUE(eng->scenes().Find("Square"));

    // Additive, by the scene's short name; the town stays.
    auto again = eng->scenes().LoadAsync("town", LoadSceneMode::Additive);
    manual->FinishAll();
    Frame();
    EXPECT_TRUE(again->isDone());
    EXPECT_THAT(loaded, ElementsAre("Town/single", "Town/additive"));
    EXPECT_EQ(eng->scenes().loadedScenes().size(), 2u);
}

TEST_F(BundleTest, UnknownSceneFinishesWithAnErrorLineAndSyncLoadFindsBundleScenes) {
    auto op = eng->scenes().LoadAsync("Nowhere");
    manual->FinishAll();
    Frame();
    EXPECT_TRUE(op->isDone());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Nowhere"));

    AssetBundle::LoadFromFile(DemoFile());
    Scene& town = eng->scenes().Load("Assets/Demo/Town");
    EXPECT_EQ(town.name(), "Town");
    auto asset = AssetBundle::FindLoaded("demo")->LoadAsset<SceneAsset>("Assets/Demo/Town.scene");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->description().objects.size(), 1u);
}
