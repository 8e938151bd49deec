/*
 * Builds rewarded-video requests, attaches the listeners that follow an ad and writes its
 * mediation figures to the log. The controller passed in owns the ad: LoadReward empties it and
 * the load listener fills it again, after which ShowReward can use it. LogMediationInfo also
 * serves the full-screen ads, which is why it takes the common VideoAd type and a name to lead the
 * lines.
 */
#include "services/ads/ExampleRewardAd.h"

#include "platform/ads/AdSdk.h"
#include "services/ads/AdCommonListeners.h"
#include "services/ads/AdPositionId.h"
#include "services/ads/Example.h"
#include "services/ads/LogUtils.h"
#include "services/ads/RewardAdListeners.h"

namespace {

std::string EntryText(const engine::ads::EcpmEntry& e) {
    std::string custom;
    // The separator goes in front of every pair but the first: a=1 and b=2 become "a=1, b=2", and
    // an empty map leaves nothing between the braces.
    for (auto& [k, v] : e.customData) custom += (custom.empty() ? "" : ", ") + k + "=" + v;
    return "sdkName=" + e.sdkName + " customSdkNam=" + e.customSdkName + " slotId=" + e.slotId +
           " levelTag=" + e.levelTag + " ecpm=" + e.ecpm + " reqBiddingType=" + e.reqBiddingType +
           " errorMsg=" + e.errorMsg + " requestId=" + e.requestId + " ritType=" + e.ritType +
           " segmentId=" + e.segmentId + " channel=" + e.channel + " subChannel=" + e.subChannel +
           " abTestId=" + e.abTestId + " scenarioId=" + e.scenarioId + " customData={" + custom + "}";
}

}  // namespace

engine::ads::AdSlot ExampleRewardAd::BuildSlot() {
    engine::ads::AdSlot slot;
    // Read at each call, so a load uses the placement id set at that moment.
    slot.placementId = AdPositionId::REWARD_VIDEO_EXPRESS_V_CODE;
    slot.userId = "user123";
    slot.orientation = engine::ads::Orientation::Vertical;
    slot.rewardName = "银币";
    slot.rewardAmount = 777;
    slot.mediaExtra = "media_extra";
    auto& m = slot.mediation;
    m.extraObjects[engine::ads::MediationSlot::kServerRewardExtraKey] = "corvane-reward-check";
    m.extraObjects[engine::ads::MediationSlot::kNetworkCustomDataKey] = "corvane-custom-data";
    m.scenarioId = "reward-m-scenarioId";
    m.bidNotify = true;
    m.useSurfaceView = false;
    return slot;
}

void ExampleRewardAd::LoadReward(Example& example) {
    example.DisposeAds();
    // The controller must already be owned by a shared_ptr here. The listener holds it weakly, so
    // a controller destroyed during the load is simply not called.
    auto self = std::static_pointer_cast<Example>(example.shared_from_this());
    engine::ads::AdSdk::CreateAdLoader()->LoadRewardedVideo(BuildSlot(), std::make_shared<RewardAdLoadListener>(self),
                                                            true);
}

void ExampleRewardAd::ShowReward(Example& example) {
    // The local pointer holds the ad while it is being shown, whatever happens to the controller's
    // field.
    auto ad = example.rewardAd;
    if (!ad) {
        LogUtils::LogError("ShowReward请先加载广告");
        return;
    }
    auto self = std::static_pointer_cast<Example>(example.shared_from_this());
    // The listener gets the ad as a weak pointer; a strong one would form a cycle if the ad keeps
    // its listener. All the listeners are set before Show so that early events find them.
    ad->SetInteractionListener(std::make_shared<RewardAdInteractionListener>(self, ad), true);
    ad->SetPlayAgainInteractionListener(std::make_shared<RewardAdPlayAgainListener>(), true);
    ad->SetDownloadListener(std::make_shared<AdDownloadListener>(), true);
    ad->SetAdEventListener(std::make_shared<AdGenericEventListener>(), true);
    ad->SetPlayAgainController(std::make_shared<RewardAdPlayAgainController>(), true);
    ad->Show();
}

void ExampleRewardAd::LogMediationInfo(const engine::ads::VideoAd& ad, const std::string& operation) {
    const auto figures = ad.GetMediationFigures();
    // The shown and best entries may be absent and must be tested before they are dereferenced;
    // the lists may be empty and then add no lines.
    if (figures.shown) LogUtils::Log(operation + " shown eCPM: " + EntryText(*figures.shown));
    if (figures.best) LogUtils::Log(operation + " best eCPM: " + EntryText(*figures.best));
    for (auto& e : figures.multiBidding) LogUtils::Log(operation + " multi-bidding eCPM: " + EntryText(e));
    for (auto& e : figures.cached) LogUtils::Log(operation + " cached eCPM: " + EntryText(e));
    for (auto& i : figures.loadInfos)
        LogUtils::Log(operation + " load info: mediationRit=" + i.mediationRit + " errCode=" + i.errCode +
                      " errMsg=" + i.errMsg + " adType=" + i.adType + " adnName=" + i.adnName);
}
