#pragma once
// A loaded rewarded video: the player earns a reward for watching it to the end.
#include "platform/ads/VideoAd.h"

namespace engine::ads {

class RewardedVideoAd : public VideoAd {
public:
    using VideoAd::VideoAd;

    void SetInteractionListener(std::shared_ptr<RewardedInteractionListener> l, bool callOnMainThread) {
        interaction_ = {std::move(l), callOnMainThread};
    }
    // Hears the extra video a player agreed to watch again.
    void SetPlayAgainInteractionListener(std::shared_ptr<RewardedInteractionListener> l, bool callOnMainThread) {
        playAgain_ = {std::move(l), callOnMainThread};
    }
    void SetPlayAgainController(std::shared_ptr<PlayAgainController> c, bool callOnMainThread) {
        playAgainController_ = {std::move(c), callOnMainThread};
    }

    const Attached<RewardedInteractionListener>& interactionListener() const { return interaction_; }
    const Attached<RewardedInteractionListener>& playAgainListener() const { return playAgain_; }
    const Attached<PlayAgainController>& playAgainController() const { return playAgainController_; }

private:
    Attached<RewardedInteractionListener> interaction_;
    Attached<RewardedInteractionListener> playAgain_;
    Attached<PlayAgainController> playAgainController_;
};

}  // namespace engine::ads
