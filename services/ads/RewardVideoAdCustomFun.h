#pragma once
// A self-driving rewarded loader: its owner steps it once per frame, and it keeps one
// rewarded ad loaded, retrying 10 s after a failure and calling the reward function once the
// player has earned the reward. Nothing in the host creates one; it is there for game code.
#include <functional>
#include <memory>
#include <thread>

#include "platform/ads/RewardedVideoAd.h"

class RewardVideoAdCustomFun : public std::enable_shared_from_this<RewardVideoAdCustomFun> {
public:
    enum LOADING_STATE {
        COMMON_STATE = 1,
        LOADINGING_STATE = 2,
        START_LOADING = 3,
        DOWN_STATE = 4,
        LOADING_OK_STATE = 5,
        LOADING_ERROR_STTAE = 6,
        SHOW_ERROR = 7,
        SHOW_ING = 8,
        SHOW_CLOSE = 9,
        SHOW_EXIT = 10,
        REWARD_ING = 11,
        REWARD_ING_EXIT = 12,
    };
    static constexpr float kRetrySeconds = 10;

    LOADING_STATE m_CurrentState = COMMON_STATE;
    std::function<void()> customRewardAction;
    std::shared_ptr<engine::ads::RewardedVideoAd> rewardAd;
    float eror_time = 0;
    static inline bool rewardVideoAdLoadSuccess = false;

    RewardVideoAdCustomFun();

    void Init();
    // The per-frame step; reads the frame time from the engine.
    void Update();
    void SetCurrentState(LOADING_STATE s);
    void setRewardFuns(std::function<void()> action) { customRewardAction = std::move(action); }
    static bool isReady() { return rewardVideoAdLoadSuccess; }
    void ShowRewardAd();
    void LoadExpressRewardAdV();

    // Listener side: a state change unless a reward is being handed out.
    void ChangeStateUnlessRewarding(LOADING_STATE s, bool retryLater = false);
    std::thread::id ownerThread() const { return ownerThread_; }

private:
    std::thread::id ownerThread_;
};
