// Reference counting through the loader's loads, releases, instances and cleanups, and the
// records' own rules.
#include "platform/engine/SceneObject.h"
#include "res/records/ObjectBundleData.h"
#include "tests/res/core/ResFixture.h"

namespace res_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kHero = R"({ "name": "Hero" })";

// Counts are kept at two levels: a record for each loaded asset, and a record for each bundle that
// asset needs. Loading an asset adds one to its own record and to every bundle in its
// configuration, and releasing it takes the same amounts back.
class ReferenceCountTest : public ResTest {
protected:
    ReferenceCountTest() {
        WriteBundle("main", {{"Assets/X.txt", "x"}, {"Assets/Hero.template", kHero}, {"Assets/Other.txt", "o"}});
        WriteBundle("dep", {{"Assets/D.txt", "d"}});
        WriteBundle("side", {{"Assets/Y.txt", "y"}});
        Describe("Assets/X.txt", {"main", "dep"});
        Describe("Assets/Other.txt", {"main", "dep"});
        Describe("Assets/Hero.template", {"main", "dep"});
        Describe("Assets/Y.txt", {"side", "main"});  // main serves Y as a dependency
    }
    // Looks the record up by object, not by path. The result is empty once the last release has
    // unregistered the asset.
    res::ObjectBundleDataPtr AssetRecord(const res::ObjectPtr& asset) {
        return res::BundlePool::GetObjectBundleDataByAsset(asset);
    }
};

TEST_F(ReferenceCountTest, LoadLoadReleaseReleaseComesBackToWhereItStarted) {
    res::ObjectPtr x = facade().LoadResource("Assets/X.txt");
    ASSERT_TRUE(x);
    // The second load returns the same object but still counts, so it needs a release of its own.
    EXPECT_EQ(facade().LoadResource("Assets/X.txt"), x);
    EXPECT_EQ(BundleCount("main"), 2);
    EXPECT_EQ(BundleCount("dep"), 2);
    EXPECT_EQ(AssetRecord(x)->RefCount(), 2);

    facade().DestroyResource(x);
    ASSERT_TRUE(AssetRecord(x));  // still registered, one reference on each bundle
    EXPECT_EQ(BundleCount("main"), 1);
    EXPECT_EQ(BundleCount("dep"), 1);

    facade().DestroyResource(x);
    EXPECT_FALSE(AssetRecord(x));
    EXPECT_EQ(BundleCount("main"), 0);
    EXPECT_EQ(BundleCount("dep"), 0);
    // After the last release the path moves from the loaded map to the removed map, where it waits
    // for a cleanup; the bundle itself stays in the pool with a count of 0.
    EXPECT_EQ(Bundle("main")->m_vRemoveResObjDic.count("Assets/X.txt"), 1u);
    EXPECT_EQ(Bundle("main")->m_vLoadedResObjDic.count("Assets/X.txt"), 0u);
    facade().DestroyResource(x);  // not registered any more: nothing
    EXPECT_EQ(BundleCount("main"), 0);
    EXPECT_THAT(TakeLog(Log_Type::LT_Error), IsEmpty());
}

TEST_F(ReferenceCountTest, ReleasedAssetLoadedAgainBeforeCleanupIsTheSameObjectInBothMaps) {
    res::ObjectPtr x = facade().LoadResource("Assets/X.txt");
    facade().DestroyResource(x);
    auto bundle = Bundle("main")->Bundle();
    // The size of the engine bundle's asset cache is noted so that the second load can be shown to
    // add no new object.
    const size_t cached = bundle->loadedAssetCount();
    EXPECT_EQ(facade().LoadResource("Assets/X.txt"), x);
    EXPECT_EQ(bundle->loadedAssetCount(), cached);
    // Loading again does not take the path out of the removed map, so code that reads this map
    // must not assume that its entries are unused.
    EXPECT_EQ(Bundle("main")->m_vRemoveResObjDic.count("Assets/X.txt"), 1u);
    EXPECT_EQ(Bundle("main")->m_vLoadedResObjDic.count("Assets/X.txt"), 1u);
}

TEST_F(ReferenceCountTest, BundleSharedAsMainAndAsDependencyCountsEveryReference) {
    res::ObjectPtr x = facade().LoadResource("Assets/X.txt");
    res::ObjectPtr y = facade().LoadResource("Assets/Y.txt");
    EXPECT_EQ(BundleCount("main"), 2);
    EXPECT_EQ(BundleCount("side"), 1);
    // Y names side and main only. The dependency that X declares for main is not followed on
    // behalf of Y, so dep is counted for X alone.
    EXPECT_EQ(BundleCount("dep"), 1);
    facade().DestroyResource(y);
    EXPECT_EQ(BundleCount("main"), 1);
    EXPECT_EQ(BundleCount("side"), 0);
}

TEST_F(ReferenceCountTest, DestroyingTheLastInstanceReleasesTheAssetAndCleanupUnloadsTheBundle) {
    res::ObjectPtr hero = facade().InstantiateSceneObject("Assets/Hero.template", false);
    ASSERT_TRUE(hero);
    auto heroObject = std::dynamic_pointer_cast<engine::SceneObject>(hero);
    ASSERT_TRUE(heroObject);
    EXPECT_FALSE(heroObject->activeSelf());
    EXPECT_EQ(BundleCount("main"), 1);  // the load's reference; instantiating adds none
    ASSERT_TRUE(res::BundlePool::FindSceneObjBundleDataBySceneObj(hero));

    // Destroying the only instance also gives back the reference taken by the load, so no separate
    // DestroyResource call is needed.
    facade().DestorySceneObject(hero);
    EXPECT_FALSE(hero->IsAlive());
    EXPECT_EQ(BundleCount("main"), 0);
    EXPECT_FALSE(res::BundlePool::FindSceneObjBundleDataBySceneObj(hero));
    EXPECT_EQ(Bundle("main")->m_vRemoveResObjDic.count("Assets/Hero.template"), 1u);
    // The test holds the engine bundle itself, so it can still ask for its state after the pool
    // has dropped the record.
    auto engineBundle = Bundle("main")->Bundle();
    EXPECT_TRUE(engineBundle->isLoaded());  // stays until a cleanup
    TakeLog();

    facade().ForceMemClean();  // scheduled for the next tick
    EXPECT_TRUE(engineBundle->isLoaded());
    Frame();
    EXPECT_FALSE(engineBundle->isLoaded());
    EXPECT_FALSE(res::BundlePool::ContainBundleData("main"));
    // dep is unloaded with main because the hero was its only user as well.
    EXPECT_FALSE(res::BundlePool::ContainBundleData("dep"));
    EXPECT_THAT(TakeLog(Log_Type::LT_Info),
                ::testing::IsSupersetOf({Info("1卸载资源Bundle:main"), Info("1卸载资源Bundle:dep")}));
}

TEST_F(ReferenceCountTest, CleanupOfAnUsedBundleReportsReleasedPathsAndUnloadsNothing) {
    res::ObjectPtr x = facade().LoadResource("Assets/X.txt");
    res::ObjectPtr other = facade().LoadResource("Assets/Other.txt");
    // This third load is never released and keeps main at 3 - 2 = 1, which prevents the cleanup
    // from unloading the bundle.
    res::ObjectPtr hero = facade().LoadResource("Assets/Hero.template");
    facade().DestroyResource(x);
    facade().DestroyResource(other);
    ASSERT_EQ(BundleCount("main"), 1);
    TakeLog();
    // Called directly, the pool cleans up at once, whereas ForceMemClean waits for the next tick.
    res::BundlePool::ClearUnuseAsset();
    // Other.txt comes first although X.txt was released first, so the lines do not follow the
    // order of release.
    EXPECT_THAT(TakeLog(), ElementsAre(Info("卸载资源:BundleName:main ,asset path:Assets/Other.txt "),
                                       Info("卸载资源:BundleName:main ,asset path:Assets/X.txt ")));
    EXPECT_TRUE(Bundle("main")->m_vRemoveResObjDic.empty());
    EXPECT_TRUE(Bundle("main")->Bundle()->isLoaded());
    // Cleaning up only forgets the released path here; the object stays alive as long as its
    // bundle is loaded.
    EXPECT_TRUE(x->IsAlive());
}

TEST_F(ReferenceCountTest, BundleCountNeverGoesBelowZeroButAssetRecordsDo) {
    res::ObjectPtr x = facade().LoadResource("Assets/X.txt");
    auto record = AssetRecord(x);
    TakeLog();
    record->DecrRef();
    // The asset record goes 1, 0, -1. The bundles go 1, 0 and refuse the second decrement, so this
    // call logs one line for the record and one for each of its two bundles.
    record->DecrRef();
    EXPECT_EQ(record->RefCount(), -1);
    EXPECT_EQ(BundleCount("main"), 0);
    EXPECT_THAT(TakeLog(), ElementsAre(Err("资源引用计数小于0 ??"), Err("引用计数出错！！！0 main main"),
                                       Err("引用计数出错！！！0 dep dep")));
}

TEST_F(ReferenceCountTest, RecordsReportMissingEntriesAndUnknownInstances) {
    auto record = res::ResourceUtils::NewObjectBundleData();
    // The entry has a name but no bundle data, so counting up and counting down each report it as
    // lost and carry on.
    record->AddDepBundleData("gone", nullptr);
    record->IncrRef();
    record->DecrRef();
    auto bundle = res::ResourceUtils::InstantiateBundleData();
    bundle->SetBundleName("b");
    auto stranger = engine::SceneObject::Create("Stranger");
    // The bundle record does not know this object, so it only logs an error and leaves the object
    // alive.
    bundle->DestroySceneObject(stranger);
    // The first call registers the pair silently; the second finds it already present and logs the
    // single IncrRefSceneObject error expected below.
    bundle->IncrRefSceneObject(stranger, stranger);
    bundle->IncrRefSceneObject(stranger, stranger);
    // This record has a name but was never given an engine bundle, so Load returns null and names
    // both the bundle and the path in its error.
    EXPECT_EQ(bundle->Load("Assets/X.txt", res::DefaultLoadType), nullptr);
    res::BundlePool::RemoveBundleData("never");
    EXPECT_THAT(TakeLog(), ElementsAre(Err("IncrRef关联资源丢失????"), Err("DecrRef关联资源丢失????"),
                                       Err("DestroySceneObject error,can not find sceneobject "),
                                       Err("IncrRefSceneObject error "), Err("Bundle不存在@！！！！b Assets/X.txt "),
                                       Err("Cann't find bundle from pool ,bundleName never")));
    EXPECT_TRUE(stranger->IsAlive());
}

TEST_F(ReferenceCountTest, PoolsHandOutTheOldestRecordFirst) {
    auto a = res::ResourceData::InstantiateResourceData();
    auto b = res::ResourceData::InstantiateResourceData();
    a->index = 4;
    // Recycling clears the record at once, setting its index to -1 and making it invalid, so a
    // holder of an old pointer can tell that it was given back.
    res::ResourceData::RecycleResourceData(a);
    res::ResourceData::RecycleResourceData(b);
    EXPECT_EQ(a->index, -1);
    EXPECT_FALSE(a->isValid());
    EXPECT_EQ(res::ResourceData::InstantiateResourceData(), a);
    EXPECT_EQ(res::ResourceData::InstantiateResourceData(), b);

    auto record = res::ResourceUtils::NewObjectBundleData();
    // Deleting sets the caller's pointer to null, so the address is kept separately to recognise
    // the same record when the pool hands it out again.
    res::ObjectBundleData* raw = record.get();
    record->SetKey("k");
    res::ResourceUtils::DeleteObjectBundleData(record);
    EXPECT_EQ(record, nullptr);
    auto again = res::ResourceUtils::NewObjectBundleData();
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->Key().empty());
    EXPECT_TRUE(again->isValid());
}

TEST_F(ReferenceCountTest, RequestIndicesCountUpFromZero) {
    const int32_t saved = res::ResourceUtils::m_nIndexCounter;
    // The counter is raised before it is returned, so a start of -1 makes the first index 0.
    res::ResourceUtils::m_nIndexCounter = -1;
    EXPECT_EQ(res::ResourceUtils::GetCounter(), 0);
    EXPECT_EQ(res::ResourceUtils::GetCounter(), 1);
    EXPECT_EQ(res::ResourceUtils::GetCounter(), 2);
    res::ResourceUtils::m_nIndexCounter = saved;
}

}  // namespace
}  // namespace res_test
