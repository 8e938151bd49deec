#pragma once
// The scripts' one door to video ads. Each request takes a script function of one text; every
// outcome reaches it as "start_vido", "pre_add_success", "show_success", "ad_closed" or
// "Load_error". The facade adds the two controllers to its own scene object when it starts.
#include <memory>

#include "platform/engine/Component.h"
#include "services/ads/AdRequest.h"
#include "services/ads/Example.h"
#include "services/ads/Example_FullAds.h"

class GroMoreMgr : public engine::Component {
public:
    // Settings store key: 1 means rewarded ads are removed for this player. Never written here.
    static constexpr const char* kRemoveAdsKey = "RemoveAdsKey";

    static inline std::shared_ptr<GroMoreMgr> instance;

    bool isRemoveLongAds = false;
    bool isRemoveAds = false;
    std::shared_ptr<Example> rewardVideoAdExample;
    std::shared_ptr<Example_FullAds> example_FullAds;

    void Start() override;
    void OnDestroy() override;

    void ShowRewardAd(AdCallFun customReward);
    void ShowFullAd(AdCallFun customReward);
    void PreLoadRewardLoadAds(AdCallFun customReward);
    void PreLoadFullLoadAds(AdCallFun customReward);
    bool ReadyOkForFullAds() const;
    void SetRemoveAds(bool iRemoved) { isRemoveAds = iRemoved; }
    void SetRemoveLongAds(bool iRemoved);

private:
    // The controllers, or null with an error logged when there is none (before Start, or
    // after a script replaced it with nil).
    Example* Rewarded(const char* operation) const;
    Example_FullAds* FullScreen(const char* operation) const;
};
