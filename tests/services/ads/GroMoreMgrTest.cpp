// The ad facade and its two controllers, driven frame by frame against the local ad platform.
#include <gmock/gmock.h>

#include <optional>

#include "platform/engine/SettingsStore.h"
#include "services/ads/LogUtils.h"
#include "tests/services/ads/AdsFixture.h"

using ads_test::AdsTest;
using ads_test::Texts;
using engine::ads::AdKind;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Turns literals into the type of Texts::got, so a whole message list can be compared with
// EXPECT_EQ.
std::vector<std::string> Seq(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

// Loads of this one placement never fill and fail after one frame; other placements keep the
// default plan.
engine::ads::AdSimulationConfig FailingPlacement(const std::string& placement) {
    engine::ads::AdSimulationConfig c;
    c.placements[placement] = AdsTest::Failing();
    return c;
}

}  // namespace

TEST_F(AdsTest, StartAddsBothControllersAndInitialisesThePlatform) {
    StartFacade();
    EXPECT_EQ(mgr->rewardVideoAdExample, object->GetComponent<Example>());
    EXPECT_EQ(mgr->example_FullAds, object->GetComponent<Example_FullAds>());
    ASSERT_TRUE(sim->initConfig());
    const auto& c = *sim->initConfig();
    EXPECT_EQ(c.appId, AdAccount{}.appId);
    EXPECT_EQ(c.appName, "APP测试媒体");
    EXPECT_TRUE(c.useMediation);
    EXPECT_EQ(c.mediation.localConfigJson, AdAccount{}.mediationConfigJson);
    EXPECT_EQ(c.mediation.segment.age, 18);
    EXPECT_EQ(c.mediation.segment.customInfos.at("customKey"), "customValue");
    EXPECT_FALSE(c.privacy.canUsePhoneState);
    EXPECT_FALSE(c.privacy.canUseLocation);
    ASSERT_TRUE(c.privacy.location);
    // The coordinates are passed along even though use of the location is turned off.
    EXPECT_DOUBLE_EQ(c.privacy.location->latitude, 39.4);
    EXPECT_DOUBLE_EQ(c.privacy.location->longitude, 115.7);
    EXPECT_FALSE(c.privacy.mediation.canUseOaid);
    EXPECT_FALSE(c.privacy.mediation.programmaticRecommend);
    EXPECT_TRUE(c.privacy.canUseWifiState);  // left at the platform's default
    EXPECT_EQ(sim->startCount(), 1);
    // Readiness is checked after one more frame, since the start may finish later than the call
    // that asks for it.
    Frame();
    EXPECT_TRUE(sim->IsReady());
}

// The stored value is read when the facade starts, so each case writes it first and then starts a
// new one. Nothing but exactly 1 counts: 2 and 0 act like a missing key.
TEST_F(AdsTest, RemoveAdsKeyTurnsRewardedAdsOffOnlyWhenItIsOne) {
    struct Case {
        const char* name;
        std::optional<int> value;
        bool removed;
    };
    for (const Case& c :
         {Case{"absent", std::nullopt, false}, Case{"zero", 0, false}, Case{"two", 2, false}, Case{"one", 1, true}}) {
        SCOPED_TRACE(c.name);
        auto& store = eng->settings();
        // The cases share one store, so the previous value is cleared first.
        store.DeleteKey(GroMoreMgr::kRemoveAdsKey);
        if (c.value) store.SetInt(GroMoreMgr::kRemoveAdsKey, *c.value);
        StartFacade();
        EXPECT_EQ(mgr->isRemoveAds, c.removed);
        EXPECT_FALSE(mgr->isRemoveLongAds);
        // Each case makes its own scene object; the old facade goes with this one.
        engine::Object::Destroy(object);
    }
}

TEST_F(AdsTest, PreloadThenShowUsesTheHeldAd) {
    StartFacade();
    Texts pre, show;
    mgr->PreLoadRewardLoadAds(pre.Fun());
    Settle();
    EXPECT_THAT(pre.got, ElementsAre("start_vido", "pre_add_success"));
    EXPECT_EQ(sim->showCount(), 0);
    // The loaded ad stays with the controller until a show uses it up.
    ASSERT_TRUE(mgr->rewardVideoAdExample->rewardAd);

    mgr->ShowRewardAd(show.Fun());
    EXPECT_THAT(show.got, ElementsAre("start_vido"));  // at once, no load
    Settle();
    EXPECT_THAT(show.got, ElementsAre("start_vido", "show_success", "ad_closed"));
    // One load serves both the preload and the show, and the preload's function hears nothing of
    // the show.
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 1);
    EXPECT_EQ(sim->showCount(), 1);
    EXPECT_FALSE(mgr->rewardVideoAdExample->rewardAd);
    EXPECT_THAT(pre.got, ElementsAre("start_vido", "pre_add_success"));
}

TEST_F(AdsTest, ShowDuringAPreloadsLoadSendsEverythingToTheShowsFunction) {
    StartFacade();
    Texts pre, show;
    mgr->PreLoadRewardLoadAds(pre.Fun());
    Frame();  // the preload's load is under way
    // The controller keeps one function, and this call replaces the preload's before its load has
    // reported, so pre gets nothing. As no ad is held yet, the show also starts a load of its own.
    mgr->ShowRewardAd(show.Fun());
    Settle();
    EXPECT_THAT(pre.got, IsEmpty());
    // Both loads succeed; each sends "start_vido" and shows the ad it loaded.
    EXPECT_EQ(show.got, Seq({"start_vido", "start_vido", "show_success", "ad_closed", "show_success", "ad_closed"}));
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 2);
    EXPECT_EQ(sim->showCount(), 2);
    EXPECT_EQ(sim->disposeCount(), 2);
    EXPECT_FALSE(mgr->rewardVideoAdExample->rewardAd);
}

TEST_F(AdsTest, RemovalFlagsSendShowSuccessAtOnceAndStillShow) {
    StartFacade();
    Texts rewarded, full;
    mgr->SetRemoveAds(true);
    // The removal flag does not skip the ad. It sends an early "show_success" inside the call,
    // then the usual load and show follow, so the rewarded function gets that message twice. The
    // full-screen one gets it once, since a normal full-screen show does not report it.
    mgr->ShowRewardAd(rewarded.Fun());
    EXPECT_THAT(rewarded.got, ElementsAre("show_success"));
    mgr->SetRemoveLongAds(true);
    EXPECT_TRUE(mgr->ReadyOkForFullAds());  // nothing loaded, but full-screen ads are removed
    mgr->ShowFullAd(full.Fun());
    EXPECT_THAT(full.got, ElementsAre("show_success"));
    Settle();
    EXPECT_EQ(rewarded.got, Seq({"show_success", "start_vido", "show_success", "ad_closed"}));
    EXPECT_EQ(full.got, Seq({"show_success", "start_vido", "ad_closed"}));
    EXPECT_EQ(sim->showCount(), 2);
}

TEST_F(AdsTest, SetRemoveLongAdsCopiesTheRewardedFlagToTheFullScreenController) {
    StartFacade();
    auto& full = *mgr->example_FullAds;
    mgr->SetRemoveAds(true);
    EXPECT_FALSE(full.isRemoveAds);  // SetRemoveAds alone leaves it
    // Here the rewarded flag is true and the argument false, and below they are the other way
    // round, so the two cases show which one is copied.
    mgr->SetRemoveLongAds(false);
    EXPECT_TRUE(full.isRemoveAds);  // the rewarded flag, not the argument
    EXPECT_FALSE(mgr->isRemoveLongAds);
    mgr->SetRemoveAds(false);
    mgr->SetRemoveLongAds(true);
    EXPECT_FALSE(full.isRemoveAds);
    EXPECT_TRUE(mgr->isRemoveLongAds);
}

TEST_F(AdsTest, RewardedLoadsFailingThreeTimesGiveExactlyOneLoadError) {
    StartFacade(FailingPlacement(AdAccount{}.rewardedPlacementId));
    Texts first, second;
    // A failed load is tried again up to a third try, and the error is sent on that one: three
    // loads, one message. The second request ends at 3 + 3 = 6 loads, which shows that its count
    // began from zero.
    mgr->ShowRewardAd(first.Fun());
    Settle();
    EXPECT_THAT(first.got, ElementsAre("Load_error"));
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 3);
    // A new request counts its own failures.
    mgr->PreLoadRewardLoadAds(second.Fun());
    Settle();
    EXPECT_THAT(second.got, ElementsAre("Load_error"));
    EXPECT_THAT(first.got, ElementsAre("Load_error"));
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 6);
}

TEST_F(AdsTest, FullScreenLoadErrorComesOnThe31stFailureAndNeverWithItsRemovalFlag) {
    StartFacade(FailingPlacement(AdAccount{}.fullScreenPlacementId));
    Texts f;
    mgr->ShowFullAd(f.Fun());
    // A load takes at least one frame to fail, so 29 frames cannot hold 31 failures. The 10 frames
    // after that bring the total to 39, enough for the first load and its 30 retries.
    FramesJoiningWorkers(29);
    EXPECT_THAT(f.got, IsEmpty());
    FramesJoiningWorkers(10);
    EXPECT_THAT(f.got, ElementsAre("Load_error"));
    EXPECT_EQ(LoadsOf(AdKind::FullScreen), 31);

    Texts g;
    mgr->SetRemoveAds(true);
    mgr->SetRemoveLongAds(false);  // the full-screen controller takes isRemoveAds
    mgr->ShowFullAd(g.Fun());
    Settle();
    EXPECT_THAT(g.got, IsEmpty());
    // 31 + 1 = 32: the flag ends the chain after the first failure, and no error is sent.
    EXPECT_EQ(LoadsOf(AdKind::FullScreen), 32);  // one load, no retry
}

TEST_F(AdsTest, FullScreenAdIsReadyUntilItIsClosedAndOnlyReportsTheClose) {
    StartFacade();
    Texts pre, show;
    EXPECT_FALSE(mgr->ReadyOkForFullAds());
    mgr->PreLoadFullLoadAds(pre.Fun());
    Settle();
    EXPECT_THAT(pre.got, ElementsAre("start_vido", "pre_add_success"));
    EXPECT_TRUE(mgr->ReadyOkForFullAds());

    mgr->ShowFullAd(show.Fun());
    Frames(2);  // shown, still playing
    EXPECT_EQ(sim->showCount(), 1);
    // The ad is held through its own showing, so readiness still reads true here and drops on the
    // close.
    EXPECT_TRUE(mgr->ReadyOkForFullAds());
    Settle();
    EXPECT_THAT(show.got, ElementsAre("start_vido", "ad_closed"));
    EXPECT_FALSE(mgr->ReadyOkForFullAds());
}

TEST_F(AdsTest, RequestsWithoutAFunctionStillLoadAndShow) {
    StartFacade();
    // Without a function the messages go nowhere, and each controller still loads and shows its
    // ad.
    mgr->ShowRewardAd(nullptr);
    mgr->ShowFullAd(nullptr);
    Settle();
    EXPECT_EQ(sim->showCount(), 2);
}

TEST_F(AdsTest, ShowingWithNoAdHeldLogsAnErrorAndSendsNothing) {
    StartFacade();
    std::vector<std::string> errors;
    eng->log().messageReceived.AddListener([&](const std::string& text, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Error) errors.push_back(text);
    });
    Texts f;
    // The function is set and the show called on the controllers directly, because a facade call
    // with no ad held would load one first.
    mgr->rewardVideoAdExample->showRdCallFuns = f.Fun();
    mgr->rewardVideoAdExample->ShowRewardAd();
    mgr->example_FullAds->ShowFullScreenVideoAd();
    EXPECT_THAT(errors, ElementsAre(std::string(LogUtils::Tag) + "ShowReward请先加载广告",
                                    std::string(LogUtils::Tag) + "ShowFullScreenVideoAd 请先加载广告"));
    Settle();
    EXPECT_THAT(f.got, IsEmpty());
    EXPECT_EQ(sim->showCount(), 0);
}

TEST_F(AdsTest, LoadFailuresAndMediationFiguresReachTheLog) {
    engine::ads::LoadPlan once = Failing();
    once.errorMessage = "nothing to show";
    StartFacade();
    // The queued plan covers the next load alone; the retry uses the default plan and fills. It
    // can be queued after StartFacade, which is what installs the platform, and must come before
    // the request.
    sim->QueueLoad(Rewarded(), once);
    std::vector<std::pair<engine::LogType, std::string>> lines;
    eng->log().messageReceived.AddListener([&](const std::string& text, const std::string&, engine::LogType t) {
        lines.push_back({t, text});
    });
    Texts f;
    mgr->ShowRewardAd(f.Fun());
    Settle();
    EXPECT_THAT(f.got, ElementsAre("start_vido", "show_success", "ad_closed"));  // the retry filled
    // Matches part of a line and its log type, so added tags or other text around it do not
    // matter.
    auto has = [&](engine::LogType t, const std::string& text) {
        for (auto& [type, line] : lines)
            if (type == t && line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(
        has(engine::LogType::Error, std::string(LogUtils::Tag) + "OnRewardError:nothing to show on main thread:True"));
    EXPECT_TRUE(has(engine::LogType::Log, "shown eCPM: sdkName=local customSdkNam= slotId=" + Rewarded()));
    EXPECT_TRUE(has(engine::LogType::Log, "scenarioId=reward-m-scenarioId customData={customKey=customValue}"));
    EXPECT_TRUE(has(engine::LogType::Log, "load info: mediationRit=" + Rewarded() + " errCode=0"));
    EXPECT_TRUE(has(engine::LogType::Log, "Ads A [1]"));
}

TEST_F(AdsTest, SlotsCarryTheirPlacementsAndMediationValues) {
    StartFacade();
    mgr->PreLoadRewardLoadAds(nullptr);
    mgr->PreLoadFullLoadAds(nullptr);
    // No frame has run since the two requests: a load is recorded when it is asked for. The size
    // is asserted because the indexes below depend on it.
    ASSERT_EQ(sim->loads().size(), 2u);
    const auto& r = sim->loads()[0];
    EXPECT_EQ(r.kind, AdKind::Rewarded);
    EXPECT_TRUE(r.askedMainThread);
    EXPECT_EQ(r.slot.placementId, AdAccount{}.rewardedPlacementId);
    EXPECT_EQ(r.slot.userId, "user123");
    EXPECT_EQ(r.slot.orientation, engine::ads::Orientation::Vertical);
    EXPECT_EQ(r.slot.rewardName, "银币");
    EXPECT_EQ(r.slot.rewardAmount, 777);
    EXPECT_EQ(r.slot.mediaExtra, "media_extra");
    EXPECT_EQ(r.slot.mediation.scenarioId, "reward-m-scenarioId");
    EXPECT_TRUE(r.slot.mediation.bidNotify);
    EXPECT_FALSE(r.slot.mediation.useSurfaceView);
    EXPECT_EQ(r.slot.mediation.extraObjects.size(), 2u);
    EXPECT_TRUE(r.slot.mediation.extraObjects.count(engine::ads::MediationSlot::kServerRewardExtraKey));
    const auto& f = sim->loads()[1];
    EXPECT_EQ(f.kind, AdKind::FullScreen);
    EXPECT_TRUE(f.askedMainThread);
    EXPECT_EQ(f.slot.placementId, AdAccount{}.fullScreenPlacementId);
    EXPECT_EQ(f.slot.mediation.scenarioId, "ScenarioId");
    EXPECT_TRUE(f.slot.mediation.bidNotify);
    EXPECT_FALSE(f.slot.mediation.useSurfaceView);
    EXPECT_TRUE(f.slot.mediation.extraObjects.empty());
}

TEST_F(AdsTest, PlayAgainIsAllowedWithGoldAndTheCount) {
    engine::ads::AdSimulationConfig c;
    c.defaults.play.offersPlayAgain = true;
    StartFacade(c);
    Texts f;
    mgr->ShowRewardAd(f.Fun());
    Settle();
    auto answers = sim->playAgainAnswers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].allowed);
    EXPECT_EQ(answers[0].rewardName, "金币");
    EXPECT_EQ(answers[0].rewardAmount, "1个");
    // One accepted offer moves this count to 1, the number given in the answer's amount.
    EXPECT_EQ(Example::MNextPlayAgainCount, 1);
    EXPECT_THAT(f.got, ElementsAre("start_vido", "show_success", "ad_closed"));  // the extra video only logs
}

TEST_F(AdsTest, AFailedPlatformStartMakesLoadsFailThroughTheRetryPath) {
    engine::ads::AdSimulationConfig c;
    c.startSucceeds = false;
    StartFacade(c);
    Texts f;
    // A platform that did not start answers loads with failures, so the usual three tries and
    // single error apply.
    mgr->ShowRewardAd(f.Fun());
    Settle();
    EXPECT_FALSE(sim->IsReady());
    EXPECT_THAT(f.got, ElementsAre("Load_error"));
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 3);
}
