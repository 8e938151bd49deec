#pragma once
// The rewarded video controller: holds at most one loaded ad, the function and purpose of the
// latest request and its load failures, and turns the platform's events into texts for the
// script (see GroMoreMgr).
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/ads/AdConfig.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/engine/Component.h"
#include "services/ads/AdRequest.h"

class Example : public engine::Component {
public:
    // Internal messages, shared with the full-screen controller.
    static inline const std::string LOAD_ERROR = "LOAD_ERROR";
    static inline const std::string LOAD_SUCCESS = "LOAD_SUCCESS";
    static inline const std::string AD_CLOSED = "AD_CLOSED";
    static inline const std::string AD_SKEIP = "AD_SKEIP";
    static inline const std::string SHOW_SUCCESS = "SHOW_SUCCESS";
    // Load failures one request may retry; the next one sends "Load_error".
    static constexpr int kLoadRetryLimit = 2;

    std::shared_ptr<engine::ads::RewardedVideoAd> rewardAd;
    int show_ad_type = 1;  // 1 = show, 2 = preload
    int load_ad_num = 0;
    AdCallFun showRdCallFuns;

    static inline std::thread::id MainThreadId{};
    static inline std::atomic<int> MNowPlayAgainCount{0};
    static inline std::atomic<int> MNextPlayAgainCount{0};
    static inline bool useMediation = true;

    Example();

    // Initialises and starts the ad platform (once, when first enabled).
    void Start() override;

    void ShowAds(AdCallFun callFuns, int ad_type);
    void SetMsgCall(const std::string& msg);
    void LoadRewardAd();
    void ShowRewardAd();
    void DisposeAds();
    // Sends `text` to the latest request's function.
    void Send(const std::string& text) const { SendAdText(showRdCallFuns, text); }

    // The configuration the platform is initialised with.
    static engine::ads::AdConfig BuildAdConfig();
};
