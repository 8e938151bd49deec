/*
 * Loads and shows full-screen videos for an Example_FullAds controller, which owns the ad; nothing
 * is stored here. A load gets a listener that later puts the ad into the controller, and a show
 * takes it from there.
 */
#include "services/ads/ExampleFullScreenVideoAd.h"

#include "platform/ads/AdSdk.h"
#include "services/ads/AdCommonListeners.h"
#include "services/ads/AdPositionId.h"
#include "services/ads/ExampleRewardAd.h"
#include "services/ads/Example_FullAds.h"
#include "services/ads/FullScreenAdListeners.h"
#include "services/ads/LogUtils.h"

engine::ads::AdSlot ExampleFullScreenVideoAd::BuildSlot() {
    engine::ads::AdSlot slot;
    slot.placementId = AdPositionId::REWARD_VIDEO_LONG_V_CODE;
    slot.orientation = engine::ads::Orientation::Vertical;
    slot.mediation.scenarioId = "ScenarioId";
    slot.mediation.useSurfaceView = false;
    slot.mediation.bidNotify = true;
    return slot;
}

void ExampleFullScreenVideoAd::LoadFullScreenVideoAd(Example_FullAds& example_fullads) {
    // Drops the held ad before the new load, so the controller reports not ready until another ad
    // is delivered.
    example_fullads.DisposeAds();
    // shared_from_this needs a controller that is already owned by a shared_ptr. The listener
    // keeps it weakly, so a pending load does not keep the controller alive.
    auto self = std::static_pointer_cast<Example_FullAds>(example_fullads.shared_from_this());
    engine::ads::AdSdk::CreateAdLoader()->LoadFullScreenVideo(BuildSlot(),
                                                              std::make_shared<FullScreenAdLoadListener>(self), true);
}

void ExampleFullScreenVideoAd::ShowFullScreenVideoAd(Example_FullAds& example_fullads) {
    // This local copy keeps the ad alive through Show even if an event clears the controller's
    // field meanwhile.
    auto ad = example_fullads.fullScreenVideoAd;
    if (!ad) {
        LogUtils::LogError("ShowFullScreenVideoAd 请先加载广告");
        return;
    }
    auto self = std::static_pointer_cast<Example_FullAds>(example_fullads.shared_from_this());
    // Listeners are attached before Show so that its first events are not missed.
    ad->SetInteractionListener(std::make_shared<FullScreenAdInteractionListener>(self, ad), true);
    ad->SetAdEventListener(std::make_shared<AdGenericEventListener>(), true);
    ad->Show();
}

void ExampleFullScreenVideoAd::LogMediationInfo(const engine::ads::VideoAd& ad) {
    ExampleRewardAd::LogMediationInfo(ad, "ExampleFullScreenVideoAd.LogMediationInfo");
}
