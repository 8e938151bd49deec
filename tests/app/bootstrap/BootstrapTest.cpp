#include "app/update/UpdateManagrHelper.h"
#include "platform/engine/MemoryStats.h"
#include "res/script/ResourceManager.h"
#include "tests/app/bootstrap/BootstrapFixture.h"

using namespace testing_support;
using ::testing::ElementsAre;

TEST_F(BootstrapTest, FirstRunWaitsOnThePanelThenStartsTheScriptsAndASecondRunSkipsIt) {
    Start();
    Frames(3);
    auto panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->sceneObject().activeSelf());
    EXPECT_FALSE(AppMainManager::Instance);
    EXPECT_FALSE(Bootstrap()->sceneObject().GetComponent<LuaManager>());  // no companion yet
    EXPECT_TRUE(Traces().empty());

    panel->Gest();
    EXPECT_EQ(eng->settings().GetInt(Privacys::kConsentKey), 1);
    EXPECT_FALSE(panel->sceneObject().activeSelf());
    ASSERT_TRUE(AppMainManager::Instance);
    EXPECT_TRUE(AppMainManager::Instance->m_LuaMgr);
    EXPECT_FALSE(AppMainManager::Instance->m_UpdateManagerHelper);  // waits for the resource set-up
    EXPECT_EQ(eng->application().targetFrameRate(), 60);
    EXPECT_EQ(eng->application().sleepTimeout(), engine::kSleepNever);
    Frames(1);
    EXPECT_TRUE(AppMainManager::Instance->m_ResMgr->isInitialed);
    EXPECT_TRUE(AppMainManager::Instance->m_UpdateManagerHelper);  // attached at the end of that frame's set-up
    Frames(2);
    EXPECT_THAT(Traces(), ElementsAre("Main", "OnInitOK"));
    EXPECT_EQ(Count("OnInitialize start : 1"), 1u);

    // Second run over the same data: the panel stays hidden and start-up runs at once.
    lines.clear();
    Start();
    Frames(3);
    EXPECT_FALSE(Panel()->sceneObject().activeSelf());
    EXPECT_THAT(Traces(), ElementsAre("Main", "OnInitOK"));
}

TEST_F(BootstrapTest, AcceptWithoutAStoredActionLeavesTheSettingAlone) {
    Start();
    Frames(1);
    auto panel = Panel();
    panel->m_CallFuns = nullptr;
    panel->Gest();
    EXPECT_EQ(eng->settings().GetInt(Privacys::kConsentKey, 0), 0);
    EXPECT_TRUE(panel->sceneObject().activeSelf());
    EXPECT_FALSE(AppMainManager::Instance);
}

TEST_F(BootstrapTest, LifeCycleEventsAreForwardedOnlyOnceInitialized) {
    Start();
    Frames(1);
    Panel()->Gest();
    Frames(1);  // the start-up task's first step: OnInitOK
    ASSERT_THAT(Traces(), ElementsAre("Main", "OnInitOK"));
    eng->SendPause(true);  // before the 0.1 s are over: ignored
    EXPECT_FALSE(AppMainManager::initialize);
    Frames(5);
    EXPECT_FALSE(AppMainManager::initialize);
    Frames(1);  // 0.1 s after OnInitOK
    EXPECT_TRUE(AppMainManager::initialize);
    eng->SendPause(true);
    eng->SendPause(false);
    eng->SendFocus(true);
    eng->Quit();
    eng->RaiseQuit();
    EXPECT_THAT(Traces(), ElementsAre("Main", "OnInitOK", "FocusOut", "FocusIn", "Focus", "Quit"));
    EXPECT_EQ(Count("~Application ending after "), 1u);
}

TEST_F(BootstrapTest, DestroyingTheBootstrapClosesTheLuaHostOnlyOnceInitialized) {
    Start();
    Frames(1);
    Panel()->Gest();
    Frames(1);
    auto lua = AppMainManager::Instance->m_LuaMgr;
    engine::Object::Destroy(Bootstrap().get());  // initialize is still false
    EXPECT_TRUE(lua->lua);

    Start();  // consent was given: starts at once
    Frames(8);
    ASSERT_TRUE(AppMainManager::initialize);
    lua = AppMainManager::Instance->m_LuaMgr;
    engine::Object::Destroy(Bootstrap().get());
    EXPECT_FALSE(lua->lua);
}

TEST_F(BootstrapTest, TheInterpreterMadeAheadIsTheOneTheScriptsGet) {
    // Made from the consent on, on a helper thread; bound when the content is up to date.
    Start();
    Frames(1);
    Panel()->Gest();
    auto host = AppMainManager::Instance->m_LuaMgr;
    EXPECT_FALSE(host->lua);  // not handed over before the binding step
    Frames(1);
    ASSERT_TRUE(host->lua);
    EXPECT_THAT(Traces(), ElementsAre("Main", "OnInitOK"));
    EXPECT_TRUE(host->lua->classes().FindClass("AppMainManager"));
    EXPECT_EQ(eng->memory().ManagedHeap(), host->lua->HeapBytes());  // attached on the main thread
    EXPECT_EQ(Count("Register lua type cost time: "), 1u);

    // Stopped while it is being made: the helper is waited for and what it made is dropped.
    auto object = engine::SceneObject::Create("Ahead");
    auto ahead = object->AddComponent<LuaManager>();
    ahead->PrepareAhead();
    ahead->PrepareAhead();  // already under way: no second one
    engine::Object::Destroy(object.get());
    Frames(1);
    EXPECT_FALSE(ahead->lua);
    ahead.reset();
}

TEST_F(BootstrapTest, AScriptErrorInMainIsLoggedWithFileAndLineAndTheHostKeepsRunning) {
    WriteScript("Main.lua", "function Main()\n  local x = nil\n  return x.field\nend");
    Start();
    Frames(1);
    Panel()->Gest();
    Frames(10);
    EXPECT_GE(Count("Main.lua:3"), 1u);
    EXPECT_TRUE(Traces().empty());  // OnInitOK is never called
    EXPECT_FALSE(AppMainManager::initialize);
    Frames(5);  // still running
    EXPECT_EQ(eng->time().frameCount(), 16);
}

TEST_F(BootstrapTest, MissingMainStopsBeforeOnInitOK) {
    WriteScript("Main.lua", "-- no Main here");
    Start();
    Frames(1);
    Panel()->Gest();
    Frames(10);
    EXPECT_TRUE(Traces().empty());
    EXPECT_FALSE(AppMainManager::initialize);
    EXPECT_GE(Count("Main"), 1u);
}

TEST_F(BootstrapTest, AMissingConsentPanelStopsStartUpWithAnError) {
    Stop();
    clock = std::make_shared<engine::ManualClock>();
    engine::EngineOptions o;
    o.clock = clock;
    o.profile.persistentDataPath = dir.str() + "/data";
    eng = std::make_unique<engine::Engine>(o);
    eng->log().messageReceived.AddListener(
        [this](const std::string& t, const std::string&, engine::LogType) { lines.push_back(t); });
    corvane::RegisterHostComponents();
    eng->scenes().Load(engine::SceneDescription::Parse(
        R"({"name":"Bare","objects":[{"name":"AppMain","components":[{"type":"AppMainManager"}]}]})"));
    Frames(2);
    EXPECT_EQ(Count("Canvas/CommonUIParents/PrivacysUI"), 1u);
    EXPECT_FALSE(AppMainManager::Instance);
}

TEST_F(BootstrapTest, ASecondCheckExtractResourceDoesNothing) {
    Start();
    Frames(1);
    Panel()->Gest();
    Frames(1);  // the resource set-up attaches the driver
    auto driver = AppMainManager::Instance->m_UpdateManagerHelper;
    ASSERT_TRUE(driver);
    AppMainManager::Instance->CheckExtractResource();
    EXPECT_EQ(AppMainManager::Instance->m_UpdateManagerHelper, driver);
}
