#pragma once
// Loads ads for slots. Each load answers its listener once: failed, or loaded (then cached).
#include <memory>

#include "platform/ads/AdListeners.h"
#include "platform/ads/AdSlot.h"

namespace engine::ads {

class AdSimulation;

class AdLoader {
public:
    explicit AdLoader(std::weak_ptr<AdSimulation> owner) : owner_(std::move(owner)) {}

    void LoadRewardedVideo(const AdSlot& slot, std::shared_ptr<RewardedLoadListener> listener, bool callOnMainThread);
    void LoadFullScreenVideo(const AdSlot& slot, std::shared_ptr<FullScreenLoadListener> listener,
                             bool callOnMainThread);

private:
    std::weak_ptr<AdSimulation> owner_;
};

}  // namespace engine::ads
