/*
 * Carries platform events of rewarded ads to the controller and the log. A delivered ad is stored
 * and reported in one step on the main thread, and a close is handed over the same way. Load
 * failures and rewards reach the controller only when they arrive on that thread, because
 * SetMsgCall changes its state and calls the script. The play-again listener only logs.
 */
#include "services/ads/RewardAdListeners.h"

#include "services/ads/AdThreads.h"
#include "services/ads/Example.h"
#include "services/ads/ExampleRewardAd.h"
#include "services/ads/LogUtils.h"

namespace {
bool OnMain() { return AdThreads::IsCurrent(Example::MainThreadId); }
}  // namespace

void RewardAdLoadListener::OnLoadFailed(int, const std::string& message) {
    const bool main = OnMain();
    LogUtils::LogError("OnRewardError:" + message + " on main thread:" + AdThreads::BoolText(main));
    if (!main) return;
    // SetMsgCall may start the next load from inside this call.
    if (auto e = example_.lock(); engine::Alive(e)) e->SetMsgCall(Example::LOAD_ERROR);
}

void RewardAdLoadListener::OnLoaded(std::shared_ptr<engine::ads::RewardedVideoAd> ad) {
    LogUtils::Log("OnRewardVideoAdLoad on main thread:" + std::string(AdThreads::BoolText(OnMain())));
    // Capturing the ad strongly keeps it alive while the work waits in the queue; the controller
    // is held weakly and checked when the work runs.
    AdThreads::RunOnMain(Example::MainThreadId, [weak = example_, ad] {
        auto e = weak.lock();
        if (!engine::Alive(e)) return;
        // The ad is stored before the message because a show request plays it straight from
        // SetMsgCall.
        e->rewardAd = ad;
        e->SetMsgCall(Example::LOAD_SUCCESS);
    });
}

// Only logged, since OnLoaded has already reported success; a second LOAD_SUCCESS would make a
// show request call ShowRewardAd twice.
void RewardAdLoadListener::OnCached() { LogUtils::Log("OnRewardVideoCached"); }

void RewardAdLoadListener::OnCached(std::shared_ptr<engine::ads::RewardedVideoAd>) {
    LogUtils::Log("OnRewardVideoCached with the ad");
}

void RewardAdInteractionListener::OnShown() {
    LogUtils::Log("rewarded ad shown");
    // The ad may be gone by now, and its figures can only be read while it exists.
    if (auto ad = ad_.lock()) ExampleRewardAd::LogMediationInfo(*ad, "ExampleRewardAd.LogMediationInfo");
}

void RewardAdInteractionListener::OnBarClicked() { LogUtils::Log("rewarded ad bar clicked"); }

// The closed ad is disposed of; the controller forgets it only if it is still the held one
// (a later load may have replaced it while it played).
void RewardAdInteractionListener::OnClosed() {
    LogUtils::Log("rewarded ad closed on main thread:" + std::string(AdThreads::BoolText(OnMain())));
    AdThreads::RunOnMain(Example::MainThreadId, [weak = example_, weakAd = ad_] {
        auto closed = weakAd.lock();
        auto e = weak.lock();
        if (engine::Alive(e) && e->rewardAd == closed) e->rewardAd = nullptr;
        // `closed` still owns the ad after the controller's field is cleared, so it can be
        // disposed of here even when a newer ad has taken its place.
        if (closed) closed->Dispose();
        // Comes last so that a new request made on "ad_closed" loads a fresh ad instead of finding
        // this one.
        if (engine::Alive(e)) e->SetMsgCall(Example::AD_CLOSED);
    });
}

void RewardAdInteractionListener::OnSkipped() { LogUtils::Log("rewarded video skipped"); }
void RewardAdInteractionListener::OnCompleted() { LogUtils::Log("rewarded video completed"); }
void RewardAdInteractionListener::OnVideoError() { LogUtils::LogError("rewarded video error"); }

void RewardAdInteractionListener::OnRewardArrived(bool valid, int rewardType, const engine::ads::RewardExtra& extra) {
    const bool main = OnMain();
    LogUtils::Log("reward arrived: valid " + std::string(AdThreads::BoolText(valid)) + ", type " +
                  std::to_string(rewardType) + ", " + extra.rewardName + " x" + std::to_string(extra.rewardAmount) +
                  ", on main thread:" + AdThreads::BoolText(main));
    if (!main) return;
    // This is what becomes "show_success" for the script; OnShown and OnCompleted send it nothing.
    if (auto e = example_.lock(); engine::Alive(e)) e->SetMsgCall(Example::SHOW_SUCCESS);
}

void RewardAdPlayAgainListener::OnShown() { LogUtils::Log("play again: shown"); }
void RewardAdPlayAgainListener::OnBarClicked() { LogUtils::Log("play again: bar clicked"); }
void RewardAdPlayAgainListener::OnClosed() { LogUtils::Log("play again: closed"); }
void RewardAdPlayAgainListener::OnSkipped() { LogUtils::Log("play again: skipped"); }
void RewardAdPlayAgainListener::OnCompleted() { LogUtils::Log("play again: completed"); }
void RewardAdPlayAgainListener::OnVideoError() { LogUtils::LogError("play again: video error"); }
void RewardAdPlayAgainListener::OnRewardArrived(bool valid, int, const engine::ads::RewardExtra&) {
    LogUtils::Log("play again: reward arrived, valid " + std::string(AdThreads::BoolText(valid)));
}

void RewardAdPlayAgainController::GetPlayAgainCondition(
    int nextPlayAgainCount, std::function<void(const engine::ads::PlayAgainAnswer&)> answer) {
    // The counter is atomic, so it can be stored from whichever thread asks.
    Example::MNextPlayAgainCount = nextPlayAgainCount;
    // Calling an empty std::function would throw, hence the test. For a count of 2 the last text
    // is "2个".
    if (answer) answer({true, "金币", std::to_string(nextPlayAgainCount) + "个"});
}
