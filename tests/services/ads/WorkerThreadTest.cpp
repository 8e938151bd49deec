// Listener calls that arrive on a worker thread: only the steps allowed on any thread happen,
// and they happen on the main thread; the main-thread-only steps are just logged.
#include <gmock/gmock.h>

#include "services/ads/LogUtils.h"
#include "tests/services/ads/AdsFixture.h"

using ads_test::AdsTest;
using ads_test::Texts;
using engine::ads::AdKind;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A queued plan carries its own delivery thread, so it is set here as well as in the simulation's
// defaults.
engine::ads::LoadPlan FailingOnWorker() {
    engine::ads::LoadPlan p = AdsTest::Failing();
    p.thread = engine::ads::DeliveryThread::Worker;
    return p;
}

// Changes only the default delivery thread; everything else keeps the simulation's defaults.
engine::ads::AdSimulationConfig OnWorker() {
    engine::ads::AdSimulationConfig c;
    c.defaults.thread = engine::ads::DeliveryThread::Worker;
    return c;
}

// Adds a record of log lines to the ads fixture, because for the main-thread-only steps the log is
// the one place where a worker call can be seen.
class WorkerTest : public AdsTest {
protected:
    // Lines logged before this call are not collected, so tests call it before they request an ad.
    void Listen() {
        eng->log().messageReceived.AddListener(
            [this](const std::string& text, const std::string&, engine::LogType) { lines.push_back(text); });
    }
    // Matches part of a line, so a test can leave out the tag or other text around the message.
    bool Logged(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    // Taken while the fixture is built, on the thread that runs the test body.
    const std::thread::id main = std::this_thread::get_id();
};

}  // namespace

TEST_F(WorkerTest, LoadedRewardedAdIsHeldAndReportedOnTheMainThread) {
    StartFacade(OnWorker());
    Listen();
    Texts f;
    mgr->PreLoadRewardLoadAds(f.Fun());
    Settle();
    EXPECT_THAT(f.got, ElementsAre("start_vido", "pre_add_success"));
    // Each() also passes on an empty list; the ElementsAre check before it proves there were two
    // calls.
    EXPECT_THAT(f.threads, Each(main));
    EXPECT_TRUE(mgr->rewardVideoAdExample->rewardAd);
    EXPECT_TRUE(Logged("OnRewardVideoAdLoad on main thread:False"));  // it really came on a worker
}

TEST_F(WorkerTest, RewardedLoadFailureOnAWorkerIsOnlyLogged) {
    StartFacade(OnWorker());
    Listen();
    sim->QueueLoad(Rewarded(), FailingOnWorker());
    Texts f;
    mgr->ShowRewardAd(f.Fun());
    Settle();
    EXPECT_THAT(f.got, IsEmpty());
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), 1);  // no retry
    // A single load and a load_ad_num still at 0 show that the failure never reached the retry
    // step.
    EXPECT_EQ(mgr->rewardVideoAdExample->load_ad_num, 0);
    EXPECT_TRUE(Logged(std::string(LogUtils::Tag) + "OnRewardError:no ad to fill on main thread:False"));
}

TEST_F(WorkerTest, RewardOnAWorkerIsNotReportedButTheCloseIs) {
    StartFacade(OnWorker());
    Texts f;
    mgr->ShowRewardAd(f.Fun());
    Settle();
    // The ad was shown and closed, yet no reward text stands between the two, because the reward
    // step is main-thread only.
    EXPECT_THAT(f.got, ElementsAre("start_vido", "ad_closed"));
    EXPECT_THAT(f.threads, Each(main));
    EXPECT_EQ(sim->showCount(), 1);
    // The close also lets go of the held ad, so the next request cannot show it again.
    EXPECT_FALSE(mgr->rewardVideoAdExample->rewardAd);
}

TEST_F(WorkerTest, FullScreenAdLoadedOnAWorkerIsHeldButNotAnnounced) {
    StartFacade(OnWorker());
    Texts f;
    mgr->ShowFullAd(f.Fun());
    Settle();
    // "cached" (which announces the load) is main-thread only; holding the ad is not.
    EXPECT_THAT(f.got, IsEmpty());
    EXPECT_TRUE(mgr->ReadyOkForFullAds());
    // Although ShowFullAd asked for it, the ad stays ready and unshown when its "cached" call
    // arrives on a worker.
    EXPECT_EQ(sim->showCount(), 0);
}

TEST_F(WorkerTest, FullScreenLoadFailureOnAWorkerIsNotRetried) {
    StartFacade(OnWorker());
    sim->QueueLoad(FullScreen(), FailingOnWorker());
    Texts f;
    mgr->ShowFullAd(f.Fun());
    Settle();
    EXPECT_THAT(f.got, IsEmpty());
    // Counts full-screen loads alone, so one means the request itself and nothing after it.
    EXPECT_EQ(LoadsOf(AdKind::FullScreen), 1);
}
