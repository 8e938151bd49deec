// Scenes out of bundles: progress, completion, refusals, and when scene bundles are given back.
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/res/core/ResFixture.h"

namespace res_test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using State = res::ResourceCallback::LoadSceneState;

// Plays scene loads through the facade frame by frame and checks what the loader reports and how
// many times each bundle is held. The callback registered in the fixture's constructor collects
// state, progress and code in `reports`, which the tests read and empty between steps. Scene()
// must write and describe the bundles before a load is asked for. From then on Frame() moves the
// loader one tick and FinishAll() completes what is outstanding, so the order of these two calls
// decides which phase a check sees.
struct Report {
    State state;
    float progress;
    int code;
};

class SceneLoaderTest : public ResTest {
protected:
    // The lambda captures `this` and drops the scene name, so a test that involves two scenes has
    // to tell them apart by the active scene or by the order of its own steps.
    SceneLoaderTest() {
        facade().RegisterSceneLoadedCallBack([this](const std::string&, State s, float p, int code) {
            reports.push_back({s, p, code});
        });
    }
    // Scene "Assets/<name>.scene" in bundle "s<name>", needing `deps`.
    std::string Scene(const std::string& name, std::vector<std::string> deps = {}) {
        // Scene("Town", {"d1", "d2"}) writes bundles "sTown", "d1" and "d2" and describes the
        // scene with the list sTown, d1, d2. Each dependency also gets one described text asset of
        // its own.
        const std::string path = "Assets/" + name + ".scene";
        WriteBundle("s" + name, {{path, R"({ "name": ")" + name + R"(", "objects": [] })"}});
        for (auto& d : deps) {
            WriteBundle(d, {{"Assets/" + d + ".txt", d}});
            Describe("Assets/" + d + ".txt", {d});
        }
        // `deps` is taken by value because the scene's own bundle is put in front here, after the
        // loop, so that the loop writes only the dependencies.
        deps.insert(deps.begin(), "s" + name);
        Describe(path, deps);
        return path;
    }
    // Loads a scene and runs frames until it is reported finished.
    void LoadToEnd(const std::string& path, engine::LoadSceneMode mode) {
        reports.clear();
        facade().LoadSceneAsync(path, mode);
        // `reports.empty()` is tested first because back() needs an element. The limit of 10
        // rounds keeps a load that never finishes from hanging the test run.
        for (int i = 0; i < 10 && (reports.empty() || reports.back().state != State::Finished); ++i) {
            // The tick comes before FinishAll() because a request starts nothing until the next
            // tick.
            Frame();
            FinishAll();
        }
        ASSERT_EQ(reports.back().state, State::Finished);
    }
    // Reading also empties the list, so each call returns just the reports since the previous one.
    // Check states or codes before calling it.
    std::vector<float> Progress() {
        std::vector<float> out;
        for (auto& r : reports) out.push_back(r.progress);
        reports.clear();
        return out;
    }
    std::vector<Report> reports;
};

TEST_F(SceneLoaderTest, BundlePhaseReportsItsShareOfProgressThenTheSceneLoads) {
    const std::string town = Scene("Town", {"d1", "d2"});
    facade().LoadSceneAsync(town, engine::LoadSceneMode::Single);
    EXPECT_TRUE(access->asyncLoads.empty());  // nothing before the next tick
    Frame();
    // The scene's own bundle starts last although the description lists it first.
    EXPECT_THAT(access->asyncLoads, ElementsAre("d1", "d2", "sTown"));
    EXPECT_TRUE(reports.empty());

    SetBundleProgress("d1", 0.5f);
    Frame();
    // None of the three bundles is finished and one is half way: (0 + 0.5) * 0.9 / 3 = 0.15. The
    // bundle phase fills the first 0.9 of the progress and leaves the rest to the engine's scene
    // load.
    EXPECT_THAT(Progress(), ElementsAre(FloatEq((0 + 0.5f) * 0.9f / 3)));  // 0.15

    FinishAll();
    Frame();
    EXPECT_THAT(Progress(), ElementsAre(FloatEq(0.6f), FloatEq(0.9f)));
    Frame();  // the engine's scene load starts
    Frame();
    // Two frames have passed since the last reading but they add one report, and it still says 0.9
    // because the scene load itself has not completed.
    EXPECT_THAT(Progress(), ElementsAre(FloatEq(0.9f)));
    FinishAll();
    Frame();
    // Progress() emptied the list above, so this single entry comes from the last frame alone.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, State::Finished);
    EXPECT_EQ(reports[0].progress, 1.0f);
    EXPECT_EQ(eng->scenes().activeScene().name(), "Town");
    // The finished scene keeps its bundles loaded, with one count on its own bundle and one on a
    // dependency.
    EXPECT_EQ(BundleCount("sTown"), 1);
    EXPECT_EQ(BundleCount("d1"), 1);
}

TEST_F(SceneLoaderTest, LoadedBundlesReportSixTenthsAndNineTenthsInOneTick) {
    const std::string town = Scene("Town", {"d1", "d2"});
    // Loading the scene's path as a plain resource brings in its bundles, which leaves the
    // asynchronous step below with nothing to wait for.
    ASSERT_TRUE(facade().LoadResource(town));  // all three bundles loaded synchronously
    facade().LoadSceneAsync(town, engine::LoadSceneMode::Single);
    Frame();  // bundle step: nothing to start
    EXPECT_TRUE(access->asyncLoads.empty());
    Frame();
    EXPECT_THAT(Progress(), ElementsAre(FloatEq(0.6f), FloatEq(0.9f)));
    // The state is already LoadScene when 0.9 is reported, but the engine is asked one tick later.
    // The next frame moves on to TickLoadSceneProgress.
    EXPECT_EQ(loader().Scenes().CurrentState(), res::SceneLoader::LoadState::LoadScene);
    Frame();
    EXPECT_EQ(loader().Scenes().CurrentState(), res::SceneLoader::LoadState::TickLoadSceneProgress);
}

TEST_F(SceneLoaderTest, SecondRequestDuringALoadIsRefusedAndTheFirstGoesOn) {
    const std::string a = Scene("A");
    const std::string b = Scene("B");
    facade().LoadSceneAsync(a, engine::LoadSceneMode::Single);
    facade().LoadSceneAsync(b, engine::LoadSceneMode::Single);
    // The message names the scene that was refused, not the one in progress.
    EXPECT_THAT(TakeLog(), ElementsAre(Err("One scene is loading,scene name Assets/B.scene")));
    LoadToEnd(a, engine::LoadSceneMode::Single);  // already loading: refused again, A finishes
    EXPECT_EQ(eng->scenes().activeScene().name(), "A");
}

TEST_F(SceneLoaderTest, EarlierScenesGiveTheirBundlesBackWhenASingleLoadFinishes) {
    LoadToEnd(Scene("A"), engine::LoadSceneMode::Single);
    LoadToEnd(Scene("B"), engine::LoadSceneMode::Additive);
    EXPECT_EQ(BundleCount("sA"), 1);  // additive: nothing given back
    EXPECT_EQ(BundleCount("sB"), 1);

    // A and B are both open here, one loaded singly and one added to it, so C has two earlier
    // scenes to replace.
    facade().LoadSceneAsync(Scene("C"), engine::LoadSceneMode::Single);
    Frame();
    EXPECT_EQ(BundleCount("sA"), 1);  // C's bundle step has run, C has not finished
    EXPECT_EQ(BundleCount("sB"), 1);
    // FinishAll() comes first in this loop because the Frame() above has already run C's bundle
    // step.
    for (int i = 0; i < 6; ++i) {
        FinishAll();
        Frame();
    }
    EXPECT_EQ(reports.back().state, State::Finished);
    // The additive scene is given back together with the single one, while C keeps its own count
    // of 1.
    EXPECT_EQ(BundleCount("sA"), 0);
    EXPECT_EQ(BundleCount("sB"), 0);
    EXPECT_EQ(BundleCount("sC"), 1);
    EXPECT_THAT(TakeLog(Log_Type::LT_Error), ::testing::IsEmpty());
}

TEST_F(SceneLoaderTest, FailedBundleStepStillGivesThePreviousSceneBackExactlyOnce) {
    LoadToEnd(Scene("A"), engine::LoadSceneMode::Single);
    // The scene is described but its bundle is never written, so the failure comes from the bundle
    // step and the engine is not reached.
    Describe("Assets/Lost.scene", {"sLost"});
    facade().LoadSceneAsync("Assets/Lost.scene", engine::LoadSceneMode::Single);
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre(Err("Failed to LoadBundleAsync: sLost"), Err("场景资源加载失败2 ！！sLost "),
                                       Err("Failed to load scene : sceneName,Assets/Lost.scene, errorCode 1")));
    EXPECT_EQ(reports.back().state, State::Error);
    // Code 1 marks a failure in the bundle step. The last test gets code 3 when the bundles load
    // but the engine refuses the scene.
    EXPECT_EQ(reports.back().code, 1);

    LoadToEnd(Scene("C"), engine::LoadSceneMode::Single);
    EXPECT_EQ(BundleCount("sA"), 0);
    EXPECT_THAT(TakeLog(Log_Type::LT_Error), ::testing::IsEmpty());  // no second give-back at count 0
}

TEST_F(SceneLoaderTest, RequestsWithoutPathOrBundlesAreRefusedAndAnUnknownSceneFailsWithCodeThree) {
    // These calls go to the loader directly because they need a hand-made config: first one with
    // an empty path, then one with an empty bundle list.
    loader().LoadSceneAsync(std::make_shared<res::BundleResConfig>("", std::vector<std::string>{"x"}),
                            engine::LoadSceneMode::Single);
    loader().LoadSceneAsync(std::make_shared<res::BundleResConfig>("Assets/S.scene", std::vector<std::string>{}),
                            engine::LoadSceneMode::Single);
    EXPECT_THAT(TakeLog(), ElementsAre(Err("Failed to load sence ,scene name is null "),
                                       Err("Failed to load sence : Assets/S.scene ")));
    // A refusal at the request shows up in the log only. The callback hears of failures that
    // happen once a load has been accepted.
    EXPECT_TRUE(reports.empty());

    // A bundle that holds no such scene: the engine refuses the scene load.
    WriteBundle("plain", {{"Assets/P.txt", "p"}});
    Describe("Assets/Nowhere.scene", {"plain"});
    facade().LoadSceneAsync("Assets/Nowhere.scene", engine::LoadSceneMode::Single);
    for (int i = 0; i < 4; ++i) {
        Frame();
        FinishAll();
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().state, State::Error);
    EXPECT_EQ(reports.back().code, 3);
    // A failed load has to end in Idle, since a loader that is still busy refuses the next scene.
    EXPECT_EQ(loader().Scenes().CurrentState(), res::SceneLoader::LoadState::Idle);
}

}  // namespace
}  // namespace res_test
