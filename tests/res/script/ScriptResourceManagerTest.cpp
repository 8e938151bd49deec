// The script-side resource manager over real bundles in a player's package folder, the
// hand-driven async backend, and a Lua function as the scripts' load callback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/ManualAsyncBackend.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/lua/LuaState.h"
#include "res/facade/ResourceManager.h"
#include "res/records/BundlePool.h"
#include "res/records/ResourceData.h"
#include "res/records/ResourceUtils.h"
#include "res/script/ResourceManager.h"
#include "tests/support/TempDir.h"

namespace {

namespace res = com::tolva::plugin::res;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Bundles "ui" (needs "common"), "common", "sTown" (a scene) and "sVillage".
const char* kBuild =
    "ui:common\n Assets/UI/Panel.txt\n Assets/UI/Icon.txt\n\ncommon\n Assets/Common/Font.txt\n\n"
    "sTown\n Assets/Town.scene\n\nsVillage\n Assets/Village.scene\n\n";

// Each call becomes one string in the global table calls: OnLoad(2, 7, nil) is kept as "2 7 nil"
// and OnLoad(2, 8) as "2 8". select('#') counts a trailing nil, which the length operator could
// miss, so those two stay apart. A table shows as its items in braces and an engine object as its
// name.
const char* kRecorder = R"(
calls = {}
local function show(v)
  if v == nil then return "nil" end
  if type(v) == "table" then
    local t = {}
    for i, x in ipairs(v) do t[i] = show(x) end
    return "{" .. table.concat(t, ",") .. "}"
  end
  if type(v) == "userdata" then return v.name end
  return tostring(v)
end
function OnLoad(...)
  local n, a, t = select('#', ...), {...}, {}
  for i = 1, n do t[i] = show(a[i]) end
  calls[#calls + 1] = table.concat(t, " ")
end
)";

// Set-up goes from files to engine to Lua to component: the bundles must be on disk before
// anything loads, and the recorder must have run before OnLoad can be fetched as the callback. No
// frame runs here, so tests start with a component that has not been set up yet, and those that
// need it ready call Frame() first.
class ScriptResourceManagerTest : public ::testing::Test {
protected:
    ScriptResourceManagerTest() : scope(manual) {
        const std::string bundles = dir / "pkg/StreamingAssets/bundles";
        engine::io::Directory::CreateDirectory(bundles);
        engine::io::File::WriteAllText(bundles + "/_build", kBuild);
        Write(bundles, "ui", {{"Assets/UI/Panel.txt", "panel"}, {"Assets/UI/Icon.txt", "icon"}});
        Write(bundles, "common", {{"Assets/Common/Font.txt", "font"}});
        Write(bundles, "sTown", {{"Assets/Town.scene", R"({ "name": "Town", "objects": [] })"}});
        Write(bundles, "sVillage", {{"Assets/Village.scene", R"({ "name": "Village", "objects": [] })"}});

        engine::EngineOptions o;
        o.clock = clock;
        o.profile.platform = engine::RuntimePlatform::LinuxPlayer;
        o.profile.packagePath = dir / "pkg";
        o.profile.persistentDataPath = dir / "data";
        eng = std::make_unique<engine::Engine>(o);
        // The manager is a process-wide singleton, so one left by an earlier test is dropped
        // before the component can use it.
        res::ResourceManager::DestroySingleton();
        lua = std::make_unique<engine::lua::LuaState>();
        // The recorder reads name from the objects it is given, so their classes must be known to
        // Lua.
        for (auto bind : {engine::lua::BindObject, engine::lua::BindComponent, engine::lua::BindSceneObject,
                          engine::lua::BindTextAsset, engine::lua::BindAudioClip, engine::lua::BindAudioSource})
            bind(lua->classes());
        lua->DoString(kRecorder);
        host = engine::SceneObject::Create("Host");
        mgr = host->AddComponent<Pevrin::ResourceManager>();
        mgr->LoadResourceAsyncCallBack = lua->GetFunction("OnLoad");
    }
    // The callback refers to a function in the Lua state, so it is cleared before that state goes.
    // The loader, the pools and the recycle queue are static and would carry over to the next
    // test. Bundles are unloaded while the engine still exists.
    ~ScriptResourceManagerTest() override {
        mgr->LoadResourceAsyncCallBack = {};
        lua.reset();
        res::ResourceManager::DestroySingleton();
        res::ResourceManager::m_AssetBundleLoader.reset();
        res::BundlePool::Reset();
        res::ResourceData::ClearPool();
        res::ResourceUtils::m_RecycleObjectBundleDataQueue.clear();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::AssetBundle::ReleaseUnused();
        eng.reset();
    }

    static void Write(const std::string& folder, const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& assets) {
        engine::BundleWriter w(name);
        for (auto& [path, text] : assets) w.Add(path, std::vector<uint8_t>(text.begin(), text.end()));
        w.WriteTo(folder + "/" + name);
    }

    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    // Frames with every pending bundle load finished, until `calls` reports or 10 frames pass.
    void RunUntilReported(size_t want = 1) {
        // Loads are finished anew in each round because one that completes may lead to more in the
        // next frame. The limit of 10 turns a load that never reports into a failed expectation
        // instead of a hang.
        for (int i = 0; i < 10 && Calls().size() < want; ++i) {
            manual->FinishAll();
            Frame();
        }
    }
    // The script callback's calls so far, each as its arguments joined by spaces.
    std::vector<std::string> Calls() {
        // The strings cross over from Lua as one text joined by bars, so a recorded argument must
        // not contain one.
        auto r = lua->DoString("local t = {} for i, c in ipairs(calls) do t[i] = c end return table.concat(t, '|')");
        std::string s = r && !r->empty() && (*r)[0].AsString() ? *(*r)[0].AsString() : "";
        std::vector<std::string> out;
        // An empty text means no calls. "2 1 a|2 2 b" gives two entries: the first ends at the
        // bar, and the second runs to the end, where find returns npos.
        for (size_t at = 0; !s.empty() && at <= s.size();) {
            size_t bar = s.find('|', at);
            out.push_back(s.substr(at, bar - at));
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        return out;
    }
    std::vector<std::string> TakeCalls() {
        auto c = Calls();
        // OnLoad looks up the global calls each time it runs, so a new table is enough to start
        // afresh.
        lua->DoString("calls = {}");
        return c;
    }

    // Members go in reverse order after the destructor's body, so the folder is removed last,
    // after the objects that may read from it.
    testing_support::TempDir dir;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<engine::ManualAsyncBackend> manual = std::make_shared<engine::ManualAsyncBackend>();
    engine::ScopedAsyncBackend scope;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::lua::LuaState> lua;
    std::shared_ptr<engine::SceneObject> host;
    std::shared_ptr<Pevrin::ResourceManager> mgr;
};

TEST_F(ScriptResourceManagerTest, InitializeBeforeTheFirstFrameWaitsForItsSetUpAfterwardsRunsAtOnce) {
    std::vector<std::string> order;
    // Before the set-up has run there is room for one waiting function, so the second Initialize
    // drops this one and "replaced" is never recorded.
    mgr->Initialize([&] { order.push_back("replaced"); });
    mgr->Initialize([&] { order.push_back(res::ResourceManager::m_AssetBundleLoader ? "set up" : "too early"); });
    EXPECT_FALSE(mgr->isInitialed);
    EXPECT_THAT(order, IsEmpty());
    Frame();
    EXPECT_TRUE(mgr->isInitialed);
    EXPECT_EQ(mgr->mAssetBundleLoader, res::ResourceManager::m_AssetBundleLoader.get());
    EXPECT_TRUE(res::ResourceManager::Singleton().IsUseBundle());
    EXPECT_THAT(order, ElementsAre("set up"));
    mgr->Initialize([&] { order.push_back("at once"); });
    EXPECT_THAT(order, ElementsAre("set up", "at once"));
    Frame();
    EXPECT_EQ(order.size(), 2u);  // the set-up runs once
}

TEST_F(ScriptResourceManagerTest, ComponentSurvivesSceneLoads) {
    // No frame has run yet, so adding the component is enough to put its object in the persistent
    // scene.
    EXPECT_EQ(host->scene(), &eng->scenes().persistentScene());
}

TEST_F(ScriptResourceManagerTest, UnknownPathsAreReportedInsideTheCall) {
    Frame();
    // No frame runs between the request and the check, so the failure is reported before LoadAsset
    // returns. The arguments are the code 2, the request id and nil for the asset.
    mgr->LoadAsset(7, "Assets/Missing.txt", std::nullopt);
    EXPECT_THAT(TakeCalls(), ElementsAre("2 7 nil"));
    // A set with one unknown path fails as a whole, reported with two arguments only.
    mgr->LoadAsset(8, std::vector<std::string>{"Assets/UI/Panel.txt", "Assets/Missing.txt"}, std::nullopt);
    EXPECT_THAT(TakeCalls(), ElementsAre("2 8"));
    std::vector<std::string> hostSide;
    // The host-side form gives an array holding one null, not an empty one, and returns 0.
    EXPECT_EQ(mgr->LoadAsset(
                  "Assets/Missing.txt",
                  [&](const std::vector<Pevrin::ResourceManager::ObjectPtr>& objs) {
                      hostSide.push_back(objs.size() == 1 && !objs[0] ? "one none" : "other");
                  },
                  std::nullopt, 0),
              0);
    EXPECT_THAT(hostSide, ElementsAre("one none"));
}

TEST_F(ScriptResourceManagerTest, SingleAndSetLoadsReportTheirAssets) {
    Frame();
    mgr->LoadAsset(1, "Assets/Common/Font.txt", engine::AssetKind::Text);
    EXPECT_THAT(Calls(), IsEmpty());
    RunUntilReported();
    EXPECT_THAT(TakeCalls(), ElementsAre("2 1 Assets/Common/Font.txt"));

    mgr->LoadAsset(2, std::vector<std::string>{"Assets/UI/Panel.txt", "Assets/UI/Icon.txt"}, std::nullopt);
    RunUntilReported();
    EXPECT_THAT(TakeCalls(), ElementsAre("2 2 {Assets/UI/Panel.txt,Assets/UI/Icon.txt}"));
}

TEST_F(ScriptResourceManagerTest, HostSideLoadGivesTheAssetInAOneElementArray) {
    Frame();
    std::vector<std::string> got;
    mgr->LoadAsset(
        "Assets/UI/Icon.txt",
        [&](const std::vector<Pevrin::ResourceManager::ObjectPtr>& objs) {
            for (auto& o : objs) got.push_back(o ? o->Name() : "none");
        },
        std::nullopt, 0);
    // RunUntilReported watches the Lua calls, which this host-side function does not add to, so
    // the loop here watches got.
    for (int i = 0; i < 10 && got.empty(); ++i) {
        manual->FinishAll();
        Frame();
    }
    EXPECT_THAT(got, ElementsAre("Assets/UI/Icon.txt"));
}

TEST_F(ScriptResourceManagerTest, ProvidersFollowTheManifest) {
    Frame();
    auto rc = std::dynamic_pointer_cast<res::BundleResConfig>(mgr->GetResConfig("Assets/UI/Panel.txt"));
    ASSERT_TRUE(rc);
    // The asset's own bundle comes first, then its dependency from the "ui:common" line.
    EXPECT_THAT(rc->BundleNameArray, ElementsAre("ui", "common"));
    EXPECT_FALSE(mgr->GetResConfig("Assets/None.txt"));
    auto set = mgr->GetResConfigArray({"Assets/UI/Icon.txt", "Assets/Common/Font.txt"});
    ASSERT_TRUE(set);
    ASSERT_EQ(set->size(), 2u);
    EXPECT_EQ((*set)[1]->AssetPath, "Assets/Common/Font.txt");
    // One unknown path empties the whole result.
    EXPECT_FALSE(mgr->GetResConfigArray({"Assets/UI/Icon.txt", "Assets/None.txt"}));
    // These ids have no paths behind them: a single one gives an empty string and a set gives
    // nothing.
    EXPECT_EQ(Pevrin::ResourceManager::IdToPath(5), "");
    EXPECT_FALSE(Pevrin::ResourceManager::IdToPathArray({1, 2}));
    EXPECT_TRUE(mgr->Exists("Assets\\UI\\Panel.txt"));
    EXPECT_FALSE(mgr->Exists("Assets/UI/None.txt"));
}

TEST_F(ScriptResourceManagerTest, MemCleanOnlyNotifiesWhileMemCleanUpUnloadsUnusedBundlesNextTick) {
    Frame();
    std::vector<Pevrin::ResourceManager::ObjectPtr> held;
    mgr->LoadAsset(
        "Assets/Common/Font.txt", [&](const auto& objs) { held = objs; }, std::nullopt, 0);
    for (int i = 0; i < 10 && held.empty(); ++i) {
        manual->FinishAll();
        Frame();
    }
    ASSERT_EQ(held.size(), 1u);
    // Both the manager's hold and the test's own reference have to go before the bundle counts as
    // unused.
    res::ResourceManager::Singleton().DestroyResource(held[0]);
    held.clear();
    const size_t loaded = engine::AssetBundle::GetAllLoadedAssetBundles().size();
    ASSERT_GT(loaded, 0u);

    mgr->MemClean();
    mgr->ForceMemClean();
    mgr->ForceAsyncEnd();
    // Each call sends its own code with no further arguments, and the frame after them unloads
    // nothing.
    EXPECT_THAT(TakeCalls(), ElementsAre("100", "101", "102"));
    Frame();
    EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), loaded);

    mgr->MemCleanUp();
    EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), loaded);  // not before the tick
    Frame();
    EXPECT_LT(engine::AssetBundle::GetAllLoadedAssetBundles().size(), loaded);
    EXPECT_FALSE(res::BundlePool::GetBundleData("common"));
}

TEST_F(ScriptResourceManagerTest, SecondSceneLoadReplacesTheCallbackSoOnlyItsIdIsReported) {
    Frame();
    EXPECT_EQ(mgr->LoadSceneAsync("Assets/Town.scene", 1, engine::LoadSceneMode::Single), nullptr);
    mgr->LoadSceneAsync("Assets/Village.scene", 2, engine::LoadSceneMode::Single);  // refused: one is loading
    RunUntilReported();
    // The refused second call has already put its own callback in place, so the end of the Town
    // load is reported under id 2 and id 1 is never heard of.
    EXPECT_THAT(TakeCalls(), ElementsAre("6 2"));
    EXPECT_EQ(eng->scenes().activeScene().name(), "Town");
}

}  // namespace
