/*
 * Passes script requests to the rewarded or full-screen controller and keeps the two removal
 * flags. Start creates both controllers, so requests need it to have run; before that the lookup
 * logs an error and the request is dropped.
 */
#include "services/ads/GroMoreMgr.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SettingsStore.h"
#include "services/ads/LogUtils.h"

void GroMoreMgr::Start() {
    instance = std::static_pointer_cast<GroMoreMgr>(shared_from_this());
    // An absent key reads as 0, which leaves rewarded ads on.
    isRemoveAds = engine::Engine::Current().settings().GetInt(kRemoveAdsKey, 0) == 1;
    rewardVideoAdExample = sceneObject().AddComponent<Example>();
    example_FullAds = sceneObject().AddComponent<Example_FullAds>();
}

// The instance must not outlive the engine it belongs to.
void GroMoreMgr::OnDestroy() {
    // Compares first, so destroying an older manager does not clear a newer one's registration.
    if (instance.get() == this) instance = nullptr;
}

Example* GroMoreMgr::Rewarded(const char* operation) const {
    // The raw pointer is borrowed from the member and meant for immediate use, not for storing.
    if (engine::Alive(rewardVideoAdExample)) return rewardVideoAdExample.get();
    LogUtils::LogError(std::string(operation) + ": there is no rewarded controller (the ad manager has not started)");
    return nullptr;
}

Example_FullAds* GroMoreMgr::FullScreen(const char* operation) const {
    if (engine::Alive(example_FullAds)) return example_FullAds.get();
    LogUtils::LogError(std::string(operation) +
                       ": there is no full-screen controller (the ad manager has not started)");
    return nullptr;
}

void GroMoreMgr::ShowRewardAd(AdCallFun customReward) {
    if (isRemoveAds) SendAdText(customReward, "show_success");
    // The function is moved into the controller's request, so any text sent from here must go
    // before this line.
    if (auto* c = Rewarded("ShowRewardAd")) c->ShowAds(std::move(customReward), 1);
}

void GroMoreMgr::ShowFullAd(AdCallFun customReward) {
    if (isRemoveLongAds) SendAdText(customReward, "show_success");
    if (auto* c = FullScreen("ShowFullAd")) c->ShowAds(std::move(customReward), 1);
}

void GroMoreMgr::PreLoadRewardLoadAds(AdCallFun customReward) {
    if (auto* c = Rewarded("PreLoadRewardLoadAds")) c->ShowAds(std::move(customReward), 2);
}

void GroMoreMgr::PreLoadFullLoadAds(AdCallFun customReward) {
    if (auto* c = FullScreen("PreLoadFullLoadAds")) c->ShowAds(std::move(customReward), 2);
}

bool GroMoreMgr::ReadyOkForFullAds() const {
    if (isRemoveLongAds) return true;
    // Asks the controller directly instead of through FullScreen, so polling before Start returns
    // false without logging errors.
    return engine::Alive(example_FullAds) && example_FullAds->IsReady();
}

// The full-screen controller's flag is set from the rewarded removal flag, not from `iRemoved`:
// a player who bought the removal of rewarded ads also stops full-screen load retries.
void GroMoreMgr::SetRemoveLongAds(bool iRemoved) {
    isRemoveLongAds = iRemoved;
    // Copies the flag's value as of this call; the controller does not follow later changes by
    // itself.
    if (auto* c = FullScreen("SetRemoveLongAds")) c->isRemoveAds = isRemoveAds;
}
