/*
 * Forwards load requests to the simulation the loader was made for, which it holds weakly; a
 * loader that outlives that simulation throws instead of switching to the current one.
 */
#include "platform/ads/AdLoader.h"

#include <stdexcept>

#include "platform/ads/AdSimulation.h"

namespace engine::ads {

namespace {
// The returned shared pointer keeps the simulation alive until the load call ends.
std::shared_ptr<AdSimulation> Lock(const std::weak_ptr<AdSimulation>& owner) {
    auto sim = owner.lock();
    if (!sim) throw std::logic_error("ad loader used after its ad platform was replaced");
    return sim;
}
}  // namespace

void AdLoader::LoadRewardedVideo(const AdSlot& slot, std::shared_ptr<RewardedLoadListener> listener,
                                 bool callOnMainThread) {
    Lock(owner_)->LoadRewarded(slot, std::move(listener), callOnMainThread);
}

void AdLoader::LoadFullScreenVideo(const AdSlot& slot, std::shared_ptr<FullScreenLoadListener> listener,
                                   bool callOnMainThread) {
    Lock(owner_)->LoadFullScreen(slot, std::move(listener), callOnMainThread);
}

}  // namespace engine::ads
