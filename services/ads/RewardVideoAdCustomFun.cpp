/*
 * Keeps a rewarded ad available through a state machine stepped by Update. After Init, Update
 * starts a load once the wait in eror_time has run out, and the ad callbacks then move the state
 * through CustomFunListener. ShowRewardAd shows the cached ad, and a close or a failure leads back
 * to START_LOADING. REWARD_ING holds against callbacks and SetCurrentState until Update has run
 * the reward action.
 */
#include "services/ads/RewardVideoAdCustomFun.h"

#include "platform/ads/AdSdk.h"
#include "platform/engine/Engine.h"
#include "services/ads/AdThreads.h"
#include "services/ads/ExampleRewardAd.h"
#include "services/ads/LogUtils.h"

namespace {

// Loads and interaction of one RewardVideoAdCustomFun. Everything is done on its owner's
// thread; calls from elsewhere are handed to the main thread.
class CustomFunListener : public engine::ads::RewardedLoadListener, public engine::ads::RewardedInteractionListener {
public:
    explicit CustomFunListener(std::weak_ptr<RewardVideoAdCustomFun> owner) : owner_(std::move(owner)) {}

    void OnLoadFailed(int, const std::string& message) override {
        LogUtils::LogError("RewardVideoAdCustomFun load failed: " + message);
        Retry();
    }
    void OnLoaded(std::shared_ptr<engine::ads::RewardedVideoAd>) override {
        Run([](RewardVideoAdCustomFun& f) { f.ChangeStateUnlessRewarding(RewardVideoAdCustomFun::DOWN_STATE); });
    }
    void OnCached() override { LogUtils::Log("RewardVideoAdCustomFun cached"); }
    void OnCached(std::shared_ptr<engine::ads::RewardedVideoAd> ad) override {
        Run([ad](RewardVideoAdCustomFun& f) {
            f.rewardAd = ad;
            RewardVideoAdCustomFun::rewardVideoAdLoadSuccess = true;
            f.ChangeStateUnlessRewarding(RewardVideoAdCustomFun::LOADING_OK_STATE);
        });
    }

    void OnShown() override { LogUtils::Log("RewardVideoAdCustomFun shown"); }
    void OnBarClicked() override { LogUtils::Log("RewardVideoAdCustomFun bar clicked"); }
    // If the reward came first, the state is already REWARD_ING: the close then clears the ready
    // flag but leaves the state for Update to pay out.
    void OnClosed() override {
        Run([](RewardVideoAdCustomFun& f) {
            RewardVideoAdCustomFun::rewardVideoAdLoadSuccess = false;
            f.ChangeStateUnlessRewarding(RewardVideoAdCustomFun::START_LOADING);
        });
    }
    void OnSkipped() override { LogUtils::Log("RewardVideoAdCustomFun skipped"); }
    void OnCompleted() override { LogUtils::Log("RewardVideoAdCustomFun completed"); }
    void OnVideoError() override {
        LogUtils::LogError("RewardVideoAdCustomFun video error");
        Retry();
    }
    void OnRenderFailed(int, const std::string& message) override {
        LogUtils::LogError("RewardVideoAdCustomFun render failed: " + message);
        Retry();
    }
    void OnRewardArrived(bool, int, const engine::ads::RewardExtra&) override {
        Run([](RewardVideoAdCustomFun& f) { f.ChangeStateUnlessRewarding(RewardVideoAdCustomFun::REWARD_ING); });
    }

private:
    void Retry() {
        Run([](RewardVideoAdCustomFun& f) {
            f.ChangeStateUnlessRewarding(RewardVideoAdCustomFun::START_LOADING, true);
        });
    }
    template <class F>
    void Run(F work) {
        // The owner is locked here just to read its thread id. The work gets the weak pointer and
        // locks again, so a call waiting for the main thread does not keep the owner alive and is
        // dropped if the owner has gone.
        auto owner = owner_.lock();
        if (!owner) return;
        AdThreads::RunOnMain(owner->ownerThread(), [weak = owner_, work] {
            if (auto o = weak.lock()) work(*o);
        });
    }
    std::weak_ptr<RewardVideoAdCustomFun> owner_;
};

}  // namespace

// The constructing thread is recorded as the owner's thread, so construct the object on the thread
// that calls Update.
RewardVideoAdCustomFun::RewardVideoAdCustomFun() : ownerThread_(std::this_thread::get_id()) {}

void RewardVideoAdCustomFun::Init() {
    m_CurrentState = START_LOADING;
    eror_time = 0;
}

void RewardVideoAdCustomFun::Update() {
    if (m_CurrentState == REWARD_ING) {
        // Moved out and cleared before the call, so the action runs once and may itself register
        // the next one with setRewardFuns.
        auto action = std::move(customRewardAction);
        customRewardAction = nullptr;
        if (action) action();
        m_CurrentState = START_LOADING;
    }
    if (m_CurrentState == START_LOADING) {
        // After a failure the wait is 10: with frames of 0.5 s, the twentieth step reaches 0 and
        // loads. The value then stays at or below 0, so a later START_LOADING without a retry
        // loads on the next Update.
        eror_time -= static_cast<float>(engine::Engine::Current().time().deltaTime());
        if (eror_time <= 0) {
            // Set before the load call, so a callback arriving during that call is not
            // overwritten.
            m_CurrentState = LOADINGING_STATE;
            LoadExpressRewardAdV();
        }
    }
}

void RewardVideoAdCustomFun::SetCurrentState(LOADING_STATE s) {
    if (m_CurrentState == REWARD_ING) return;
    // SHOW_CLOSE leads to the reward action on the next Update, unlike the listener's OnClosed,
    // which just starts a new load.
    if (s == SHOW_CLOSE) {
        m_CurrentState = REWARD_ING;
    } else if (s == LOADING_ERROR_STTAE) {
        m_CurrentState = START_LOADING;
        eror_time = kRetrySeconds;
    } else {
        m_CurrentState = s;
    }
}

void RewardVideoAdCustomFun::ChangeStateUnlessRewarding(LOADING_STATE s, bool retryLater) {
    if (m_CurrentState == REWARD_ING) return;
    m_CurrentState = s;
    if (retryLater) eror_time = kRetrySeconds;
}

void RewardVideoAdCustomFun::ShowRewardAd() {
    if (!rewardVideoAdLoadSuccess || !rewardAd) {
        LogUtils::LogError("请先加载广告或等广告加载完成");
        return;
    }
    // The object must be owned by a shared_ptr; otherwise weak_from_this() is empty and Run drops
    // the callbacks.
    rewardAd->SetInteractionListener(std::make_shared<CustomFunListener>(weak_from_this()), true);
    rewardAd->Show();
    rewardVideoAdLoadSuccess = false;
}

void RewardVideoAdCustomFun::LoadExpressRewardAdV() {
    engine::ads::AdSdk::CreateAdLoader()->LoadRewardedVideo(
        ExampleRewardAd::BuildSlot(), std::make_shared<CustomFunListener>(weak_from_this()), true);
}
