// The loader without bundles over an asset source given by hand, driven tick by tick with the
// manual clock: its pipes, stops, instantiation, callback order and scenes.
#include <stdexcept>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ObjectTemplate.h"
#include "platform/engine/assets/SceneAsset.h"
#include "platform/engine/assets/TextAsset.h"
#include "res/editor/EditorResourceLoader.h"
#include "res/facade/EditorResConfig.h"
#include "tests/res/core/ResFixture.h"
#include "tests/res/editor/MemoryAssetSource.h"

namespace res_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::IsEmpty;
using State = res::ResourceCallback::LoadSceneState;

// Runs the loader that works without bundles against assets held in memory and checks which
// requests one tick serves and in which order callbacks arrive. A request waits in a pipe chosen
// by its priority; a tick loads from the pipes, moves the results to a callback queue and empties
// that queue from its end. The fixture replaces the facade with one initialised without bundles,
// so its constructor must finish before a test asks for anything. Expect() and ExpectArray()
// register the callbacks that fill `reported`, while scene reports go to `scenes` and `progress`.
class EditorLoaderTest : public ResTest {
protected:
    EditorLoaderTest() {
        // Start over with the facade initialised without bundles.
        res::ResourceManager::DestroySingleton();
        // The source is a static member, separate from the singleton destroyed above, and it is
        // put in place before Init() below sets up loading without bundles.
        res::ResourceManager::m_EditorAssetSource = source;
        // The facade is fetched only after the old singleton is gone, since a reference taken
        // earlier would dangle.
        auto& f = facade();
        // The config carries the path and nothing about bundles, so every path gets one, even when
        // no such asset exists. A missing asset is therefore found out at load time and not at the
        // request.
        f.GetResConfig = [](const std::string& path) -> res::ResConfigPtr {
            return std::make_shared<res::EditorResConfig>(path);
        };
        // Keeps the order of the paths, which a set request relies on to hand back its objects in
        // the order asked for. The optional always holds a value here, even for an empty list.
        f.GetResConfigArray = [](const std::vector<std::string>& paths) -> std::optional<res::ResConfigArray> {
            res::ResConfigArray out;
            for (auto& p : paths) out.push_back(std::make_shared<res::EditorResConfig>(p));
            return out;
        };
        f.Init(false);
        // Each report becomes one string of name, state number, progress and code, such as "Town 2
        // 1.000000 0". std::to_string prints six decimals, so expected strings must do the same.
        f.RegisterSceneLoadedCallBack([this](const std::string& name, State s, float p, int code) {
            scenes.push_back(name + " " + std::to_string(static_cast<int>(s)) + " " + std::to_string(p) + " " +
                             std::to_string(code));
            progress.push_back(p);
        });
        // Throws away what the set-up logged, so that the tests can compare the log exactly.
        TakeLog();
    }
    // Clears the static source, which would otherwise still be there for the next test.
    ~EditorLoaderTest() override { res::ResourceManager::m_EditorAssetSource.reset(); }

    // Casting to a reference throws std::bad_cast if the facade made another loader. The first
    // test uses this as its check of the loader's type.
    res::EditorResourceLoader& editor() { return dynamic_cast<res::EditorResourceLoader&>(*facade().Loader()); }

    // A text asset "Assets/<name>.txt" in the source.
    std::string Text(const std::string& name) {
        const std::string path = "Assets/" + name + ".txt";
        source->Put(std::make_shared<engine::TextAsset>(path, std::vector<uint8_t>{'x'}));
        return path;
    }
    std::string Template(const std::string& name) {
        const std::string path = "Assets/" + name + ".template";
        source->Put(engine::ObjectTemplate::Parse(path, R"({ "name": ")" + name + R"(" })"));
        return path;
    }
    std::string Scene(const std::string& name) {
        const std::string path = "Assets/" + name + ".scene";
        source->Put(std::make_shared<engine::SceneAsset>(
            path, engine::SceneDescription::Parse(R"({ "name": ")" + name + R"(", "objects": [] })"), 0));
        return path;
    }
    // Requests `n` default loads of distinct text assets; returns their indices.
    std::vector<int> Requests(int n, int priority = res::ResourcePriority_Def) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            const int index = facade().LoadResourceAsync(Text("t" + std::to_string(i)), priority);
            // The callback is registered right after the request. That is early enough because
            // reports never come in the frame of the request.
            Expect(index);
            out.push_back(index);
        }
        return out;
    }
    // Builds the form used in `reported`, for example "5:Assets/a.txt". A set request has its
    // names joined by commas.
    static std::string Named(int index, const std::string& name) { return std::to_string(index) + ":" + name; }

    std::shared_ptr<MemoryAssetSource> source = std::make_shared<MemoryAssetSource>();
    std::vector<std::string> scenes;
    std::vector<float> progress;
};

TEST_F(EditorLoaderTest, TheFacadeMakesThisLoaderWhenBundlesAreOff) {
    EXPECT_FALSE(facade().IsUseBundle());
    EXPECT_NO_THROW(editor());
    EXPECT_EQ(editor().WaitingCount(res::ResourcePriority_Def), 0u);
}

TEST_F(EditorLoaderTest, MoreThanTwentyWaitingDefaultRequestsAreAllLoadedInOneTickOtherwiseTwoPerTick) {
    struct Case {
        int waiting;
        std::vector<size_t> reportedPerTick;
    };
    // 21 is above the limit of 20, so the first tick takes them all. 20 is not, so each tick takes
    // two and 14 still wait after the three ticks checked. With 3 waiting the ticks give 2, 1 and
    // 0.
    for (const Case& c : {Case{21, {21, 0}}, Case{20, {2, 2, 2}}, Case{3, {2, 1, 0}}}) {
        SCOPED_TRACE(c.waiting);
        reported.clear();
        const std::vector<int> indices = Requests(c.waiting);
        for (size_t expected : c.reportedPerTick) {
            Frame();
            EXPECT_EQ(reported.size(), expected);
            reported.clear();
        }
        // Drops what is still waiting, such as the 14 left by the second case, which would
        // otherwise add to the next case's count.
        facade().Release();
    }
}

TEST_F(EditorLoaderTest, CallbacksOfOneTickComeNewestFirstUrgentBeforeDefaultInTheQueue) {
    const int a = facade().LoadResourceAsync(Text("a"), res::ResourcePriority_Def);
    const int b = facade().LoadResourceAsync(Text("b"), res::ResourcePriority_Def);
    const int u = facade().LoadResourceAsync(Text("u"), res::ResourcePriority_Self);
    for (int i : {a, b, u}) Expect(i);
    EXPECT_THAT(reported, IsEmpty());  // never in the frame of the request
    // All three are reported in one tick: a and b use up the two allowed for pipe 0, and u has a
    // pipe of its own.
    Frame();
    // Queue order: pipe 1 routed first (u), then pipe 0 (a, b); reported from the end.
    EXPECT_THAT(reported, ElementsAre(Named(b, "Assets/b.txt"), Named(a, "Assets/a.txt"), Named(u, "Assets/u.txt")));
    EXPECT_EQ(editor().CallbackQueueLength(), 0u);
}

TEST_F(EditorLoaderTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    const int a = facade().LoadResourceAsync(Text("a"), res::ResourcePriority_Def);
    const int b = facade().LoadResourceAsync(Text("b"), res::ResourcePriority_Def);
    Expect(a);
    // Callbacks run newest first, so b throws before a has been called. The check on a therefore
    // shows that the loop carries on after an exception.
    facade().RegisterCallBack(b, [](int, const res::ObjectPtr&) { throw std::runtime_error("script gone"); });
    Frame();
    EXPECT_THAT(reported, ElementsAre(Named(a, "Assets/a.txt")));
    EXPECT_THAT(TakeLog(), ElementsAre(Err("script gone thrown as std::runtime_error")));
    // The throwing callback has left the queue as well, so it is not called again on the next
    // tick.
    EXPECT_EQ(editor().CallbackQueueLength(), 0u);
}

TEST_F(EditorLoaderTest, PriorityMinusOneIsServedInPipeZeroWithTheDefaultRequests) {
    std::vector<int> indices = Requests(20);
    const int background = facade().LoadResourceAsync(Text("bg"), res::ResourcePriority_Async);
    Expect(background);
    // Counting by priority -1 finds nothing because the request sits in pipe 0. There it is the
    // 21st, which lifts the pipe over the limit of 20.
    EXPECT_EQ(editor().WaitingCount(res::ResourcePriority_Async), 0u);
    EXPECT_EQ(editor().WaitingCount(res::ResourcePriority_Def), 21u);
    Frame();  // 21 in pipe 0: all at once
    EXPECT_EQ(reported.size(), 21u);
    // The background request was made last, so it is the first to be reported.
    EXPECT_EQ(reported.front(), Named(background, "Assets/bg.txt"));
}

TEST_F(EditorLoaderTest, APriorityWithoutAPipeThrowsAfterTheIndexWasTaken) {
    const int before = facade().LoadResourceAsync(Text("a"), res::ResourcePriority_Def);
    // Both bounds of the priority range are themselves without a pipe.
    for (int priority : {res::ResourcePriority_Max, res::ResourcePriority_Min}) {
        try {
            facade().LoadResourceAsync(Text("b"), priority);
            ADD_FAILURE() << "no exception for priority " << priority;
        } catch (const std::runtime_error& e) {
            // The message starts with the refused priority, so the two cases produce different
            // texts.
            EXPECT_EQ(std::string(e.what()), std::to_string(priority) + "资源加载优先级错误！！！");
        }
    }
    // Instantiate requests go through the same check, and this one is the third index used up.
    EXPECT_THROW(facade().InstantiateSceneObjectAsync(Template("p"), true, 7), std::runtime_error);
    const int after = facade().LoadResourceAsync(Text("c"), res::ResourcePriority_Def);
    // If the first index is n, the refused requests take n + 1 to n + 3 and this one gets n + 4.
    // Only the first and the last are left waiting.
    EXPECT_EQ(after, before + 4);  // three refused requests each used an index up
    EXPECT_EQ(editor().WaitingCount(res::ResourcePriority_Def), 2u);
}

TEST_F(EditorLoaderTest, AMissingAssetFailsTheRequestWithoutAReportAndGivesBackWhatASetHadLoaded) {
    const int single = facade().LoadResourceAsync("Assets/none.txt", res::ResourcePriority_Def);
    // The missing asset stands in the middle, so that one asset has been loaded before the failure
    // and one would still follow it.
    const int set =
        facade().LoadResourceAsync(std::vector<std::string>{Text("first"), "Assets/gone.txt", Text("third")}, 0);
    Expect(single);
    ExpectArray(set);
    Frame();
    EXPECT_THAT(reported, IsEmpty());
    // Errors are logged as the requests are processed, oldest first, unlike the callbacks, which
    // run newest first.
    EXPECT_THAT(TakeLog(), ElementsAre(Err("Load Resource Failed!! resPath = Assets/none.txt"),
                                       Err("Load Resource Failed!! resPath = Assets/gone.txt")));
    // The set is all or nothing: what it had already loaded is given back to the source.
    EXPECT_THAT(source->unloaded, ElementsAre("Assets/first.txt"));
    // "Assets/third.txt" is absent because a set stops at its first failure.
    EXPECT_THAT(source->loads, ElementsAre("Assets/none.txt", "Assets/first.txt", "Assets/gone.txt"));
    // Failed ones do not count against the two per tick: both failed in the first tick.
    EXPECT_EQ(editor().WaitingCount(res::ResourcePriority_Def), 0u);
    EXPECT_EQ(facade().PendingCallbackCount(), 2u);  // their callbacks stay registered
    EXPECT_EQ(editor().PoolSize(), 2u);
}

TEST_F(EditorLoaderTest, ASetRequestIsReportedWithItsObjectsInRequestOrder) {
    // One index and one callback stand for the whole set. Newest first applies between requests
    // and does not reverse the objects inside one.
    const int set = facade().LoadResourceAsync(std::vector<std::string>{Text("x"), Text("y")}, 0);
    ExpectArray(set);
    Frame();
    EXPECT_THAT(reported, ElementsAre(Named(set, "Assets/x.txt,Assets/y.txt")));
}

TEST_F(EditorLoaderTest, StoppedWaitingRequestsAreDroppedAndAStopAfterTheReportDoesNothing) {
    std::vector<int> r = Requests(4);
    facade().StopLoading(r[0]);
    facade().StopLoading(r[3]);
    // Stopping the same request twice has no further effect and logs nothing.
    facade().StopLoading(r[3]);
    Frame();
    // Requests 1 and 2 both arrive in this tick, so the stopped one ahead of them took none of the
    // two places. They come newest first.
    EXPECT_THAT(reported, ElementsAre(Named(r[2], "Assets/t2.txt"), Named(r[1], "Assets/t1.txt")));
    facade().StopLoading(r[1]);  // reported: its index is no longer known
    Frame();
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(EditorLoaderTest, InstantiateRequestsGetInstancesActivatedAtTheirCallback) {
    const std::string panel = Template("Panel");
    res::ObjectPtr got;
    const int active = facade().InstantiateSceneObjectAsync(panel, true, res::ResourcePriority_Def);
    // The instance is already active when its callback runs, so a callback may rely on that. `got`
    // keeps the object for the checks after the frame.
    facade().RegisterCallBack(active, [&](int, const res::ObjectPtr& obj) {
        got = obj;
        auto* so = dynamic_cast<engine::SceneObject*>(obj.get());
        ASSERT_NE(so, nullptr);
        EXPECT_TRUE(so->activeSelf());
    });
    // A text asset loads without trouble but cannot be instantiated, so this request fails only
    // after its asset has been fetched.
    const int text = facade().InstantiateSceneObjectAsync(Text("plain"), true, res::ResourcePriority_Def);
    Expect(text);
    Frame();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Name(), "Panel");
    // The dropped request is not counted, only the instance that was made.
    EXPECT_EQ(editor().CurFrameScenePvwInstantiateNum, 1);
    EXPECT_THAT(reported, IsEmpty());  // a text asset is no template: dropped
    EXPECT_THAT(TakeLog(Log_Type::LT_Error),
                ElementsAre(Err("Instantiate request " + std::to_string(text) +
                                " dropped, asset Assets/plain.txt: not an object template")));
    // The asset fetched for the dropped request goes back to the source. The template does not
    // appear here.
    EXPECT_THAT(source->unloaded, ElementsAre("Assets/plain.txt"));

    // Synchronous forms, and releases: only scene objects are destroyed.
    auto inactive = facade().InstantiateSceneObject(panel, false);
    ASSERT_NE(inactive, nullptr);
    EXPECT_FALSE(std::static_pointer_cast<engine::SceneObject>(inactive)->activeSelf());
    // The synchronous form answers with null for an asset that is no template.
    EXPECT_EQ(facade().InstantiateSceneObject(Text("t"), true), nullptr);
    auto asset = facade().LoadResource(panel);
    facade().DestroyResource(asset);
    // Releasing a loaded asset leaves it alive, because other users may share it. Only instances
    // are destroyed.
    EXPECT_TRUE(asset->IsAlive());
    facade().DestorySceneObject(inactive);
    // The shared pointer still holds the object after it was destroyed, so the test has to ask
    // IsAlive() instead of comparing with null.
    EXPECT_FALSE(inactive->IsAlive());
}

TEST_F(EditorLoaderTest, ReleaseDropsWaitingRequestsAndStartsTheKeysAgain) {
    std::vector<int> r = Requests(3);
    facade().Release();
    // The callbacks of the three dropped requests are still not called when the next tick runs.
    Frame();
    EXPECT_THAT(reported, IsEmpty());
    const int a = facade().LoadResourceAsync(Text("a"), 0);
    // Both priorities share pipe 0 and its key sequence. The keys begin at 1 again although three
    // requests came before the release.
    const int b = facade().LoadResourceAsync(Text("b"), -1);  // keys 1 and 2 of pipe 0
    Expect(a);
    Expect(b);
    // Priority -1 addresses pipe 0 here too. Moving key 1 to 5 changes the order from a (1), b (2)
    // to b (2), a (5).
    EXPECT_TRUE(facade().LoadingQueueReplace(-1, 1, 5));  // a now waits behind b
    // Key 1 was vacated by the move above, so there is nothing left to replace.
    EXPECT_FALSE(facade().LoadingQueueReplace(0, 1, 6));
    // Key 2 exists in pipe 0 only, so looking for it under priority 2 finds nothing.
    EXPECT_FALSE(facade().LoadingQueueReplace(2, 2, 6));
    Frame();
    // The queue is filled as b, a and emptied from its end, so a is reported first.
    EXPECT_THAT(reported, ElementsAre(Named(a, "Assets/a.txt"), Named(b, "Assets/b.txt")));
}

TEST_F(EditorLoaderTest, SceneProgressClimbsByAtMostOneStepPerTickThenTheSceneReportsItsOwnName) {
    const std::string town = Scene("Town");
    facade().LoadSceneAsync(town, engine::LoadSceneMode::Single);
    Frame();  // the engine is asked
    ASSERT_EQ(manual->jobCount(), 1u);
    // The engine's job now stands at 0.9, yet the four ticks report 0.05, 0.10, 0.15 and 0.20:
    // each adds at most 0.05.
    manual->SetProgress(0, 0.9f);  // the engine jumps ahead
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.05f), FloatEq(0.10f), FloatEq(0.15f), FloatEq(0.20f)));

    facade().LoadSceneAsync(Scene("Other"), engine::LoadSceneMode::Single);
    EXPECT_THAT(TakeLog(), ElementsAre(Err("One scene is loading,scene name Assets/Other.scene")));
    manual->Finish(0);
    // Removes the four progress reports so that the final report can be compared on its own.
    scenes.clear();
    Frame();
    // Completion does not climb step by step: the report goes from 0.20 straight to 1. It carries
    // the scene's own name "Town", not the path it was requested by.
    EXPECT_THAT(scenes, ElementsAre("Town 2 1.000000 0"));
    EXPECT_EQ(eng->scenes().activeScene().name(), "Town");
    EXPECT_EQ(editor().CurrentState(), res::EditorResourceLoader::LoadState::Idle);
}

TEST_F(EditorLoaderTest, SceneRefusals) {
    // An empty path is refused at the request itself, so the error is logged before any tick and
    // no report follows.
    facade().LoadSceneAsync("", engine::LoadSceneMode::Single);
    EXPECT_THAT(TakeLog(), ElementsAre(Err("Failed to load sence ,scene name is null ")));
    facade().LoadSceneAsync("Assets/Nowhere.scene", engine::LoadSceneMode::Single);
    // A path the source does not know is accepted at first and fails in the tick that asks the
    // engine.
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre(Err("Failed to load sence ,m_CurrSceneAsyncOperation is null ")));
    // The single entry belongs to the unknown scene and carries its path. The empty path before it
    // added none.
    EXPECT_THAT(scenes, ElementsAre("Assets/Nowhere.scene 0 0.000000 0"));

    // A scene whose description names an unknown component cannot be built: an error, and
    // the loader takes the next scene.
    source->Put(std::make_shared<engine::SceneAsset>(
        "Assets/Broken.scene",
        engine::SceneDescription::Parse(
            R"({ "name": "Broken", "objects": [ { "name": "o", "components": [ { "type": "NoSuchType" } ] } ] })"),
        0));
    // That this request is taken at all shows that the failure before it left the loader free.
    facade().LoadSceneAsync("Assets/Broken.scene", engine::LoadSceneMode::Single);
    Frame();
    // The load itself completes; the unknown component type shows only when the scene is built in
    // the ticks that follow.
    FinishAll();
    Frame();
    Frame();
    EXPECT_EQ(editor().CurrentState(), res::EditorResourceLoader::LoadState::Idle);
    EXPECT_THAT(TakeLog(Log_Type::LT_Error),
                ElementsAre(Err("Failed to load sence ,scene Assets/Broken.scene could not be built")));
}

}  // namespace
}  // namespace res_test
