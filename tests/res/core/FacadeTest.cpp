// The facade over a recording loader: the tick guard, callback tables, providers.
#include <stdexcept>

#include "platform/engine/SceneObject.h"
#include "tests/res/core/ResFixture.h"

namespace res_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Loads nothing: it notes the calls as text, in order, and answers with fixed values. Single async
// loads return 7 and array loads 8, so a test can tell which overload the facade chose.
class RecordingLoader : public res::ResourceLoader {
public:
    // The facade gets its loader from a factory and owns it, so this is how a test reaches the
    // instance. It is a bare pointer, valid only while that facade keeps the loader.
    static inline RecordingLoader* last = nullptr;
    RecordingLoader() { last = this; }
    void Init() override { calls.push_back("Init"); }
    void Release() override { calls.push_back("Release"); }
    void Tick(uint32_t) override {
        calls.push_back("Tick");
        // The flag is cleared before the throw, so exactly one tick fails; the call has already
        // been noted and shows up in the list.
        if (throwNext) {
            throwNext = false;
            throw std::runtime_error("disk gone");
        }
    }
    // The comma runs Note first and then yields null, so the facade gets no object from a
    // synchronous load.
    res::ObjectPtr LoadResource(const res::ResConfigPtr& rc) override { return Note("LoadResource", rc), nullptr; }
    res::ObjectPtr InstantiateSceneObject(const res::ResConfigPtr& rc, bool) override {
        return Note("InstantiateSceneObject", rc), nullptr;
    }
    void LoadSceneAsync(const res::ResConfigPtr& rc, engine::LoadSceneMode) override { Note("LoadSceneAsync", rc); }
    void StopLoading(int) override {}
    bool LoadingQueueReplace(int, uint64_t, uint64_t) override { return false; }
    int InstantiateSceneObjectAsync(const res::ResConfigPtr& rc, bool, int) override {
        return Note("InstantiateSceneObjectAsync", rc), 7;
    }
    int LoadResourceAsync(const res::ResConfigPtr& rc, int) override { return Note("LoadResourceAsync", rc), 7; }
    int InstantiateSceneObjectAsync(const res::ResConfigArray& a, bool, int) override {
        // Notes only the first config of the array, which must therefore not be empty.
        return Note("InstantiateSceneObjectAsync[]", a.front()), 8;
    }
    int LoadResourceAsync(const res::ResConfigArray& a, int) override {
        return Note("LoadResourceAsync[]", a.front()), 8;
    }
    void DestroyResource(const res::ObjectPtr&) override { calls.push_back("DestroyResource"); }
    void DestorySceneObject(const res::ObjectPtr&) override { calls.push_back("DestorySceneObject"); }

    void Note(const std::string& what, const res::ResConfigPtr& rc) {
        calls.push_back(what + " " + rc->AssetPath);
        lastType = rc->LoadType;
    }
    std::vector<std::string> calls;
    // Written by Note, so it means something only after a load call has reached the loader.
    res::LoadAssetType lastType;
    bool throwNext = false;
};

// Tests a manager of its own beside the fixture's facade, borrowing that one's id lookups and
// supplying its own config providers.
class FacadeTest : public ResTest {
protected:
    FacadeTest() {
        // Has to be set before Init, which makes the loader through it.
        res::ResourceManager::EditorLoaderFactory = [] { return std::make_unique<RecordingLoader>(); };
        own.IdToPath = facade().IdToPath;
        own.IdToPathArray = facade().IdToPathArray;
        own.GetResConfig = [](const std::string& path) -> res::ResConfigPtr {
            // This one path stands for an asset without a config; other paths get a config made on
            // the spot.
            if (path == "missing") return nullptr;
            return std::make_shared<res::IResConfig>(path);
        };
        own.GetResConfigArray = [](const std::vector<std::string>& paths) -> std::optional<res::ResConfigArray> {
            res::ResConfigArray out;
            for (auto& p : paths) out.push_back(std::make_shared<res::IResConfig>(p));
            return out;
        };
        own.Init(false);
        rec = RecordingLoader::last;
        // Init has already been noted by the loader; clearing the list lets each test compare only
        // the calls it causes.
        rec->calls.clear();
    }
    // The factory is static, so it would otherwise hand recording loaders to managers made in
    // later tests.
    ~FacadeTest() override { res::ResourceManager::EditorLoaderFactory = nullptr; }

    res::ResourceManager own;
    // Not owned: it points at the loader held by `own`.
    RecordingLoader* rec = nullptr;
};

// Four calls spread over two frames reach the loader twice. Step is what opens the next frame;
// without it the later calls would be swallowed as well.
TEST_F(FacadeTest, LoaderIsTickedOncePerRenderedFrame) {
    own.Tick(16);
    own.Tick(16);
    eng->Step();
    own.Tick(16);
    own.Tick(16);
    EXPECT_THAT(rec->calls, ElementsAre("Tick", "Tick"));
}

// The exception stays inside Tick and becomes one log entry with its message and type. The failed
// tick still counts as a call, so two are listed.
TEST_F(FacadeTest, LoaderExceptionIsLoggedOnceAndTheNextFrameTicksNormally) {
    rec->throwNext = true;
    own.Tick(16);
    EXPECT_THAT(TakeLog(), ElementsAre(Err("ResourceManager:Tick,Error : disk gone\nthrown as std::runtime_error")));
    eng->Step();
    own.Tick(16);
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_THAT(rec->calls, ElementsAre("Tick", "Tick"));
}

TEST_F(FacadeTest, BothSingleObjectTablesRunFirstTableFirstAndForgetTheirCallbacks) {
    std::vector<std::string> order;
    own.RegisterCallBack(3, [&](int i, const res::ObjectPtr&) { order.push_back("first" + std::to_string(i)); });
    // The index is already taken in the first table, so this callback is dropped and the earlier
    // one stays.
    own.RegisterCallBack(3, [&](int, const res::ObjectPtr&) { order.push_back("again"); });
    own.RegisterDontDestroyCallBack(3, [&](int, const res::ObjectPtr&) { order.push_back("second"); });
    auto asset = engine::SceneObject::Create("thing");
    own.DefaultResourceCallBack(3, asset);
    // The first report removed the callbacks from both tables, so a repeated one finds nothing to
    // run.
    own.DefaultResourceCallBack(3, asset);
    EXPECT_THAT(order, ElementsAre("first3", "second"));
    EXPECT_EQ(own.PendingCallbackCount(), 0u);
}

TEST_F(FacadeTest, NullObjectStillRunsItsCallbackAfterAnEngineError) {
    int runs = 0;
    // Adds 10 for an object and 1 for null, so a total of 1 means one run, with null.
    own.RegisterCallBack(5, [&](int, const res::ObjectPtr& obj) { runs += obj ? 10 : 1; });
    own.DefaultResourceCallBack(5, nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(engineErrors, ElementsAre("obj == null"));
}

TEST_F(FacadeTest, ArrayTablesAndRepeatedRegistrations) {
    std::vector<std::string> order;
    own.RegisterArrayCallBack(
        4, [&](int, const std::vector<res::ObjectPtr>& a) { order.push_back("first" + std::to_string(a.size())); });
    own.RegisterArrayDontDestroyCallBack(4,
                                         [&](int, const std::vector<res::ObjectPtr>&) { order.push_back("second"); });
    // Index 4 is free in each of the two tables once, so only this third registration is refused;
    // it logs an error and the earlier callback stays.
    own.RegisterArrayDontDestroyCallBack(4, [&](int, const std::vector<res::ObjectPtr>&) { order.push_back("x"); });
    EXPECT_THAT(TakeLog(), ElementsAre(Err("已经注册回调的索引不能再次注册！")));
    // Null entries are passed on and counted: the callback gets both, hence "first2".
    own.DefaultResourceArrayCallBack(4, {nullptr, nullptr});
    EXPECT_THAT(order, ElementsAre("first2", "second"));
}

TEST_F(FacadeTest, ProvidersDecideWhatReachesTheLoader) {
    // Without a config the facade answers -1 itself and the loader hears nothing, as the empty
    // call list shows.
    EXPECT_EQ(own.LoadResourceAsync("missing", 0), -1);
    EXPECT_EQ(own.LoadResourceAsync(-1, 0), -1);                        // the id maps to nothing
    EXPECT_EQ(own.LoadResourceAsync(std::vector<int>{-1, -2}, 0), -1);  // maps to an empty path array
    EXPECT_THAT(rec->calls, IsEmpty());

    // The id becomes the path Assets/Id12.txt; with no kind given, the config carries the default
    // load type.
    EXPECT_EQ(own.LoadResourceAsync(12, 0), 7);
    EXPECT_EQ(rec->lastType, res::DefaultLoadType);
    EXPECT_EQ(own.LoadResourceAsync("Assets/T.png", engine::AssetKind::Texture, 0), 7);
    EXPECT_EQ(rec->lastType, engine::AssetKind::Texture);
    // Two ids go out as one array request, so 8 comes back and only the first path is noted.
    EXPECT_EQ(own.InstantiateSceneObjectAsync(std::vector<int>{1, 2}, true, 0), 8);
    // A scene without a config is dropped before the loader; only the next one appears in the
    // list.
    own.LoadSceneAsync("missing", engine::LoadSceneMode::Single);
    own.LoadSceneAsync("Assets/S.scene", engine::LoadSceneMode::Single);
    EXPECT_THAT(rec->calls,
                ElementsAre("LoadResourceAsync Assets/Id12.txt", "LoadResourceAsync Assets/T.png",
                            "InstantiateSceneObjectAsync[] Assets/Id1.txt", "LoadSceneAsync Assets/S.scene"));
}

TEST_F(FacadeTest, SceneReportsNeedACallback) {
    // No scene callback has been set, so the report ends in a warning instead of a call.
    own.DefaultSceneLoadedCallBack("S", res::ResourceCallback::LoadSceneState::Progress, 0.5f, 0);
    EXPECT_THAT(TakeLog(), ElementsAre(Warn("no scene loaded callback")));
}

}  // namespace
}  // namespace res_test
