// What the loader does where the behaviour was ours to choose: bundles that never load, set
// requests with a missing asset, instantiate requests of non-templates, failed paths' records.
#include "platform/engine/SceneObject.h"
#include "tests/res/core/ResFixture.h"

namespace res_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test drives one request path by hand: Describe and WriteBundle set the stage, the facade
// takes the request, Frame lets the loader act and FinishAll completes what it started. Reference
// counts and log lines then show what was kept or given back.
class LoaderDecisionsTest : public ResTest {};

// The file for bad exists, so a request is started for it, but its content cannot become a bundle.
// That differs from a missing file, where no request is created at all.
TEST_F(LoaderDecisionsTest, BundleThatNeverLoadsIsGivenUpAfterThreeMoreRequests) {
    dir.Write("bad", "not a bundle");
    Describe("Assets/R.txt", {"bad"});
    WriteBundle("good", {{"Assets/S.txt", "s"}});
    Describe("Assets/S.txt", {"good"});
    const int r = facade().LoadResourceAsync("Assets/R.txt", 0);
    Expect(r);
    facade().LoadResourceAsync("Assets/S.txt", 0);
    Frame();
    // Each pass completes the outstanding request and gives the loader one tick to react. The loop
    // ends once good is requested, and the bound of ten keeps a loader that repeats forever from
    // hanging the test.
    for (int i = 0; i < 10 && std::count(access->asyncLoads.begin(), access->asyncLoads.end(), "good") == 0; ++i) {
        FinishAll();
        Frame();
    }
    // One first request plus three repeats makes four, and each of the four attempts leaves its
    // own Error!!6!! line.
    EXPECT_EQ(std::count(access->asyncLoads.begin(), access->asyncLoads.end(), "bad"), 4);
    const auto errors = TakeLog(Log_Type::LT_Error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), Err("Error!!6!! keybad")), 4);
    EXPECT_THAT(errors,
                Contains(Err("Bundle bad gave nothing after 3 more requests; it is registered without a bundle")));
    EXPECT_THAT(errors, Contains(Err("Bundle不存在@！！！！bad Assets/R.txt ")));
    EXPECT_THAT(access->asyncLoads.back(), "good");  // the next batch started
    // The record stays in the pool with a null bundle. BundleCount gives -1 for an absent record,
    // so the 0 below means present but unreferenced.
    ASSERT_TRUE(Bundle("bad"));
    EXPECT_FALSE(Bundle("bad")->Bundle());
    EXPECT_EQ(BundleCount("bad"), 0);
    // S completes here as well, but no callback was registered for it, so an entry in reported
    // could come only from R.
    FinishAll();
    Frame();
    EXPECT_THAT(reported, IsEmpty());  // R is never reported
}

TEST_F(LoaderDecisionsTest, BundleThatNeverArrivesHoldsThePipesUntilACleanupForcesIt) {
    WriteBundle("slow", {{"Assets/A.txt", "a"}});
    WriteBundle("next", {{"Assets/B.txt", "b"}});
    Describe("Assets/A.txt", {"slow"});
    Describe("Assets/B.txt", {"next"});
    const int a = facade().LoadResourceAsync("Assets/A.txt", 0);
    Expect(a);
    facade().LoadResourceAsync("Assets/B.txt", 0);
    // No job is finished in these thirty frames, so slow stays in flight and next, which has the
    // same priority, never gets its turn.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_THAT(access->asyncLoads, ElementsAre("slow"));
    facade().ForceMemClean();
    Frame();  // the cleanup finishes the batch at once; the next request starts in the tick after
    Frame();
    EXPECT_THAT(reported, ElementsAre(std::to_string(a) + ":Assets/A.txt"));
    EXPECT_THAT(access->asyncLoads, ElementsAre("slow", "next"));
}

TEST_F(LoaderDecisionsTest, SetRequestWithAMissingAssetGivesBackWhatItCounted) {
    WriteBundle("pack", {{"Assets/One.txt", "1"}});
    Describe("Assets/One.txt", {"pack"});
    // The configuration names pack for None.txt although the bundle holds no such asset, so the
    // failure appears only after the bundle has loaded.
    Describe("Assets/None.txt", {"pack"});
    const int set = facade().LoadResourceAsync(std::vector<std::string>{"Assets/One.txt", "Assets/None.txt"}, 0);
    ExpectArray(set);
    Frame();
    FinishAll();
    Frame();
    Frame();
    EXPECT_THAT(reported, IsEmpty());
    // A count of 0 rather than -1 shows that the bundle record remains while the reference taken
    // for One.txt was returned. The empty map below shows that the asset's own record went too.
    EXPECT_EQ(BundleCount("pack"), 0);
    EXPECT_TRUE(res::BundlePool::m_vAssetObjectBundleDataDic().empty());
    EXPECT_THAT(TakeLog(Log_Type::LT_Error), ElementsAre(Err("pack 资源不存在 Assets/None.txt ！！！")));
    EXPECT_EQ(loader().KeyBundleData("Assets/None.txt"), nullptr);

    // A complete set is reported in request order.
    WriteBundle("duo", {{"Assets/L.txt", "l"}, {"Assets/R.txt", "r"}});
    Describe("Assets/L.txt", {"duo"});
    Describe("Assets/R.txt", {"duo"});
    // R is asked for before L, the reverse of the order in which they were written and described,
    // so the expected text can only come from request order.
    const int duo = facade().LoadResourceAsync(std::vector<std::string>{"Assets/R.txt", "Assets/L.txt"}, 0);
    ExpectArray(duo);
    Frame();
    FinishAll();
    Frame();
    EXPECT_THAT(reported, ElementsAre(std::to_string(duo) + ":Assets/R.txt,Assets/L.txt"));
    // Each of the two assets holds one reference on duo.
    EXPECT_EQ(BundleCount("duo"), 2);
}

TEST_F(LoaderDecisionsTest, InstantiateRequestsMakeInstancesOfTemplatesAndDropEverythingElse) {
    WriteBundle("ui", {{"Assets/Panel.template", R"({ "name": "Panel" })"}, {"Assets/Note.txt", "n"}});
    Describe("Assets/Panel.template", {"ui"});
    Describe("Assets/Note.txt", {"ui"});
    res::ObjectPtr panel;
    const int p = facade().InstantiateSceneObjectAsync("Assets/Panel.template", false, 1);
    // The panel needs its own callback because the test goes on to use the object, while Expect
    // keeps only its name.
    facade().RegisterCallBack(p, [&](int, const res::ObjectPtr& obj) { panel = obj; });
    const int n = facade().InstantiateSceneObjectAsync("Assets/Note.txt", true, 1);
    Expect(n);
    Frame();
    FinishAll();
    Frame();
    ASSERT_TRUE(panel);
    auto object = std::dynamic_pointer_cast<engine::SceneObject>(panel);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Name(), "Panel");
    EXPECT_FALSE(object->activeSelf());
    EXPECT_THAT(reported, IsEmpty());
    EXPECT_THAT(TakeLog(Log_Type::LT_Error),
                ElementsAre(Err("Instantiate request " + std::to_string(n) +
                                " dropped, asset Assets/Note.txt: not an object template")));
    // Both assets come from ui, so a reference kept for the dropped Note.txt request would make
    // this 2.
    EXPECT_EQ(BundleCount("ui"), 1);  // only the panel's reference is left
    facade().DestorySceneObject(panel);
    EXPECT_EQ(BundleCount("ui"), 0);
    EXPECT_FALSE(panel->IsAlive());
}

TEST_F(LoaderDecisionsTest, RecordOfAFailedPathIsNotHandedOutWhileAnAssetStillUsesIt) {
    WriteBundle("main", {{"Assets/X.txt", "x"}, {"Assets/Y.txt", "y"}});
    Describe("Assets/X.txt", {"main"});
    Describe("Assets/Y.txt", {"main"});
    res::ObjectPtr x = facade().LoadResource("Assets/X.txt");
    auto record = loader().KeyBundleData("Assets/X.txt");
    ASSERT_TRUE(record);

    // Describe replaces the entry in configs, and the provider reads that map on each call, so the
    // next load of the same path sees two bundles.
    Describe("Assets/X.txt", {"main", "gone"});  // the path now needs a bundle that is not there
    EXPECT_EQ(facade().LoadResource("Assets/X.txt"), nullptr);
    EXPECT_THAT(TakeLog(Log_Type::LT_Error),
                ElementsAre(Err("Failed to AssetBundleLoader.LoadBundle: gone"), Err("资源加载失败1 ！！gone }")));
    // The failed load takes the path's record out of the loader's map, but the record itself stays
    // valid because x is still counted on it.
    EXPECT_EQ(loader().KeyBundleData("Assets/X.txt"), nullptr);
    EXPECT_TRUE(record->isValid());

    ASSERT_TRUE(facade().LoadResource("Assets/Y.txt"));
    // Had the record been recycled by the failure, this load could have received it, and releasing
    // x would then have changed the count of Y.
    EXPECT_NE(loader().KeyBundleData("Assets/Y.txt"), record);
    EXPECT_EQ(res::BundlePool::GetObjectBundleDataByAsset(x), record);
    facade().DestroyResource(x);  // still counted on its own record
    EXPECT_EQ(record->RefCount(), 0);
    // Only Y's reference is left: x has given back its own, and the failed load kept none on main.
    EXPECT_EQ(BundleCount("main"), 1);
}

}  // namespace
}  // namespace res_test
