#pragma once
// The full-screen video controller: like the rewarded one (Example), with its own retry
// limit and a removal flag that stops load retries.
#include <memory>
#include <string>
#include <thread>

#include "platform/ads/FullScreenVideoAd.h"
#include "platform/engine/Component.h"
#include "services/ads/AdRequest.h"

class Example_FullAds : public engine::Component {
public:
    static constexpr int kLoadRetryLimit = 30;

    std::shared_ptr<engine::ads::FullScreenVideoAd> fullScreenVideoAd;
    int show_ad_type = 1;  // 1 = show, 2 = preload
    int load_ad_num = 0;
    AdCallFun showRdCallFuns;
    bool isRemoveAds = false;  // when set, load failures are not retried

    static inline std::thread::id MainFullAdsThreadId{};

    Example_FullAds();

    void ShowAds(AdCallFun callFuns, int ad_type);
    void SetMsgCall(const std::string& msg);
    void LoadFullScreenVideoAd();
    void ShowFullScreenVideoAd();
    bool IsReady() const { return fullScreenVideoAd != nullptr; }
    void DisposeAds();
    void Send(const std::string& text) const { SendAdText(showRdCallFuns, text); }
};
