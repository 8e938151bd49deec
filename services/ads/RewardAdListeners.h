#pragma once
// The rewarded controller's listeners. Work the controller allows on any thread (holding a
// loaded ad, the close) is done on the main thread; work it allows only on the main thread
// (load failure, reward) is only logged when called elsewhere.
#include <memory>

#include "platform/ads/AdListeners.h"
#include "platform/ads/RewardedVideoAd.h"

class Example;

class RewardAdLoadListener : public engine::ads::RewardedLoadListener {
public:
    explicit RewardAdLoadListener(std::weak_ptr<Example> example) : example_(std::move(example)) {}
    void OnLoadFailed(int code, const std::string& message) override;
    void OnLoaded(std::shared_ptr<engine::ads::RewardedVideoAd> ad) override;
    void OnCached() override;
    void OnCached(std::shared_ptr<engine::ads::RewardedVideoAd> ad) override;

private:
    std::weak_ptr<Example> example_;
};

// Bound to the controller and to the ad it was attached to.
class RewardAdInteractionListener : public engine::ads::RewardedInteractionListener {
public:
    RewardAdInteractionListener(std::weak_ptr<Example> example, std::weak_ptr<engine::ads::RewardedVideoAd> ad)
        : example_(std::move(example)), ad_(std::move(ad)) {}
    void OnShown() override;
    void OnBarClicked() override;
    void OnClosed() override;
    void OnSkipped() override;
    void OnCompleted() override;
    void OnVideoError() override;
    void OnRewardArrived(bool valid, int rewardType, const engine::ads::RewardExtra& extra) override;

private:
    std::weak_ptr<Example> example_;
    std::weak_ptr<engine::ads::RewardedVideoAd> ad_;
};

// The extra video a player agreed to watch again: logged only.
class RewardAdPlayAgainListener : public engine::ads::RewardedInteractionListener {
public:
    void OnShown() override;
    void OnBarClicked() override;
    void OnClosed() override;
    void OnSkipped() override;
    void OnCompleted() override;
    void OnVideoError() override;
    void OnRewardArrived(bool valid, int rewardType, const engine::ads::RewardExtra& extra) override;
};

// Always allows playing again, for "金币" and the count as the amount.
class RewardAdPlayAgainController : public engine::ads::PlayAgainController {
public:
    void GetPlayAgainCondition(int nextPlayAgainCount,
                               std::function<void(const engine::ads::PlayAgainAnswer&)> answer) override;
};
