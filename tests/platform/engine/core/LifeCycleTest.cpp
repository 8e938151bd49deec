/*
 * Checks the order of life-cycle steps, scene loading, destruction, application events, path
 * lookup, time and transforms on a real engine. Objects come from code or from parsed JSON, frames
 * are run by hand, and the journal is compared with an exact list. Several tests first run a frame
 * and throw the journal away, so that components are past their start steps and only the effect
 * under test remains. Turning logFrames off likewise leaves just the one-time steps.
 */
#include <gtest/gtest.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Scene.h"
#include "tests/platform/engine/core/EngineFixture.h"

using namespace engine;
using namespace testing_support;
using ::testing::ElementsAre;

namespace {

// Adds a companion from its own Start, as a bootstrap does with its long-lived managers.
class Spawner : public Recorder {
public:
    void Start() override {
        Recorder::Start();
        // Awake runs inside this call, before the tag is changed, so it is noted as "r.Awake". The
        // steps that follow later carry "child".
        auto c = sceneObject().AddComponent<Recorder>();
        c->tag = "child";
        c->logFrames = false;
        Note("added");
    }
};

}  // namespace

TEST_F(EngineTest, ComponentAddedAtRunTimeWakesAtOnceAndEnablesBeforeItsFirstUpdate) {
    auto obj = SceneObject::Create("Host");
    auto c = obj->AddComponent<Recorder>();
    EXPECT_THAT(Take(), ElementsAre("r.Awake"));  // creation step inside AddComponent

    // One frame is about 0.0167 s, short of the 0.02 s fixed step, so no FixedUpdate runs. The
    // second frame brings the total to about 0.0333 s, enough for one.
    Frame();
    EXPECT_THAT(Take(), ElementsAre("r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.OnGUI"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnGUI"));
}

TEST_F(EngineTest, CompanionAddedInStartRunsItsFirstStepsInTheSameFrame) {
    auto obj = SceneObject::Create("Host");
    auto s = obj->AddComponent<Spawner>();
    s->tag = "boot";
    s->logFrames = false;
    // Drops the Awake noted while the object was being built.
    Take();
    Frame();
    EXPECT_THAT(Take(),
                ElementsAre("boot.OnEnable", "boot.Start", "r.Awake", "boot.added", "child.OnEnable", "child.Start"));
}

TEST_F(EngineTest, FirstSceneFromDataReadsFieldsThenWakesInTreeOrder) {
    // Scene data names component types by string, so the name must be registered before the scene
    // is loaded.
    ComponentRegistry::Instance().Register<Recorder>("Recorder");
    eng->scenes().AddScene(SceneDescription::Parse(R"({
      "name": "Boot",
      "objects": [
        { "name": "Main", "components": [ { "type": "Recorder", "fields": { "tag": "main", "peer": "Canvas/Panel" } } ] },
        { "name": "Canvas", "children": [
            { "name": "Panel", "active": false, "components": [ { "type": "Recorder", "fields": { "tag": "panel" } } ] },
            { "name": "Bar", "components": [ { "type": "Recorder", "enabled": false, "fields": { "tag": "bar" } } ] } ] }
      ] })"));
    eng->LoadFirstScene();
    // Fields (and references) are read for the whole scene before anything wakes; the inactive panel
    // does not wake; a disabled component wakes but is not enabled.
    EXPECT_THAT(Take(), ElementsAre("main.peer=Canvas/Panel", "main.Awake", "bar.Awake"));
    auto panel = eng->scenes().Find("Canvas/Panel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->activeInHierarchy());

    // Silenced before the first frame, so the next lists show only enabling and starting. The
    // disabled bar and the inactive panel then add nothing.
    eng->scenes().Find("Main")->GetComponent<Recorder>()->logFrames = false;
    eng->scenes().Find("Canvas/Bar")->GetComponent<Recorder>()->logFrames = false;
    panel->GetComponent<Recorder>()->logFrames = false;
    Frame();
    EXPECT_THAT(Take(), ElementsAre("main.OnEnable", "main.Start"));

    panel->SetActive(true);  // first activation: wakes now, enables in the next start phase
    EXPECT_THAT(Take(), ElementsAre("panel.Awake"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("panel.OnEnable", "panel.Start"));
    panel->SetActive(false);
    panel->SetActive(true);  // later enables are immediate
    EXPECT_THAT(Take(), ElementsAre("panel.OnDisable", "panel.OnEnable"));
}

TEST_F(EngineTest, UnknownComponentTypeInSceneDataIsAnErrorNamingIt) {
    auto d = SceneDescription::Parse(R"({"name":"S","objects":[{"name":"A","components":[{"type":"Nope"}]}]})");
    // A plain try block is used because the message matters too: it must contain the type name in
    // its quotes.
    try {
        eng->scenes().Load(d);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Nope\""), std::string::npos) << e.what();
    }
    // An object without a name and broken JSON are refused by Parse itself, whereas an unknown
    // component type passes Parse and fails in Load.
    EXPECT_THROW(SceneDescription::Parse(R"({"name":"S","objects":[{"components":[]}]})"), std::runtime_error);
    EXPECT_THROW(SceneDescription::Parse("{not json"), std::runtime_error);
}

TEST_F(EngineTest, DestroyDisablesThenDestroysAndLeavesHandlesValid) {
    auto parent = SceneObject::Create("P");
    auto child = SceneObject::Create("C", parent.get());
    auto rp = parent->AddComponent<Recorder>();
    rp->tag = "p";
    auto rc = child->AddComponent<Recorder>();
    rc->tag = "c";
    // Both components must have been enabled by a frame first, since the OnDisable steps below
    // depend on it.
    Frame();
    Take();
    Object::Destroy(parent);
    // No frame runs in between: Destroy does its work at once, finishing the parent's component
    // before it turns to the child's.
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"));
    EXPECT_FALSE(parent->IsAlive());
    EXPECT_FALSE(child->IsAlive());
    // The handles still own their memory, so a destroyed object can be asked whether it is alive.
    EXPECT_FALSE(rc->IsAlive());
    EXPECT_FALSE(eng->scenes().Find("P"));
    Frame();
    EXPECT_TRUE(Take().empty());
    Object::Destroy(parent);  // twice is harmless
}

TEST_F(EngineTest, ApplicationEventsReachAwakeActiveComponentsAndQuitIsRaisedOnce) {
    auto obj = SceneObject::Create("A");
    auto r = obj->AddComponent<Recorder>();
    r->logFrames = false;
    Frame();
    Take();
    eng->SendPause(true);
    eng->SendFocus(false);
    eng->Quit();
    EXPECT_THAT(Take(), ElementsAre("r.Pause(true)", "r.Focus(false)"));  // quit waits for the loop's end
    // Run finds the quit already asked for, raises it and returns 0. The later RaiseQuit adds
    // nothing because it has been raised.
    EXPECT_EQ(eng->Run(100), 0);
    EXPECT_THAT(Take(), ElementsAre("r.Quit"));
    eng->RaiseQuit();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EngineTest, FindBySlashPathAndSurvivingSceneChanges) {
    auto canvas = SceneObject::Create("Canvas");
    auto parents = SceneObject::Create("CommonUIParents", canvas.get());
    auto panel = SceneObject::Create("PrivacysUI", parents.get());
    panel->SetActive(false);
    EXPECT_EQ(eng->scenes().Find("Canvas/CommonUIParents/PrivacysUI"), panel);  // inactive ones too
    // The path is relative to canvas and leaves out canvas's own name.
    EXPECT_EQ(canvas->FindChild("CommonUIParents/PrivacysUI"), panel);
    EXPECT_EQ(panel->Path(), "Canvas/CommonUIParents/PrivacysUI");
    EXPECT_FALSE(eng->scenes().Find("Canvas/Missing"));
    EXPECT_FALSE(eng->scenes().Find(""));

    auto keeper = SceneObject::Create("Keeper");
    auto kept = SceneObject::Create("Inner", keeper.get());
    // Called on the child, yet keeper moves as well, so the pair stays together and its path
    // remains "Keeper/Inner".
    kept->DontDestroyOnLoad();  // moves its root
    // Loading replaces the active scene and destroys what is in it. Canvas goes with it, while
    // keeper has already been moved to the persistent scene.
    eng->scenes().Load(SceneDescription::Parse(R"({"name":"Next","objects":[{"name":"New"}]})"));
    EXPECT_FALSE(canvas->IsAlive());
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_EQ(keeper->scene(), &eng->scenes().persistentScene());
    EXPECT_EQ(eng->scenes().activeScene().name(), "Next");
    EXPECT_EQ(eng->scenes().Find("Keeper/Inner"), kept);
}

TEST_F(EngineTest, FrameClockCountsAndFixedSteps) {
    auto obj = SceneObject::Create("A");
    auto r = obj->AddComponent<Recorder>();
    eng->Step();  // starts the component; no time has passed
    Take();
    Frame(0.05);  // 2.5 fixed steps of 0.02 s: two run now
    auto j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "r.FixedUpdate"), 2);
    EXPECT_DOUBLE_EQ(eng->time().time(), 0.05);
    EXPECT_DOUBLE_EQ(eng->time().deltaTime(), 0.05);
    EXPECT_EQ(eng->time().frameCount(), 2);
    EXPECT_EQ(eng->time().renderedFrameCount(), 2);
    eng->time().SetTimeScale(0.5);
    // At half speed 300 s add 150 s of game time, 0.05 + 150 = 150.05, while the unscaled and real
    // times gain the full 300. The long frame is not cut short.
    Frame(300);  // "300 seconds later", exactly
    EXPECT_DOUBLE_EQ(eng->time().time(), 150.05);
    EXPECT_DOUBLE_EQ(eng->time().unscaledTime(), 300.05);
    EXPECT_DOUBLE_EQ(eng->time().realtimeSinceStartup(), 300.05);
}

TEST_F(EngineTest, TransformComposesThroughParents) {
    auto p = SceneObject::Create("P");
    auto c = SceneObject::Create("C", p.get());
    p->transform().localPosition = {10, 0, 0};
    p->transform().localScale = {2, 2, 2};
    p->transform().localEulerAngles = {0, 0, 90};
    c->transform().localPosition = {1, 0, 0};
    // Scale, then rotation, then position: (1,0,0) doubles to (2,0,0), a quarter turn about z
    // makes it (0,2,0), and the parent's position gives (10,2,0).
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // The same steps backwards: (10,4,0) less the parent's position is (0,4,0), turned back it is
    // (4,0,0), and halved it is the local (2,0,0).
    c->transform().SetPosition({10, 4, 0});
    EXPECT_NEAR(c->transform().localPosition.x, 2, 1e-5);
    EXPECT_NEAR(c->transform().localPosition.y, 0, 1e-5);
    // Without a parent the object becomes a root, so its bare name finds it.
    c->SetParent(nullptr);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(eng->scenes().Find("C"), c);
    p->SetParent(c.get());
    // p is under c by now. The refusal is silent and leaves c a root.
    c->SetParent(p.get());  // would make a loop: refused
    EXPECT_EQ(c->parent(), nullptr);
}
