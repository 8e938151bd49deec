/*
 * Adds one listener slot to the shared video ad, keeping the listener together with its thread
 * choice; setting it again replaces the earlier pair.
 */
#pragma once
// A loaded full-screen video ad.
#include "platform/ads/VideoAd.h"

namespace engine::ads {

class FullScreenVideoAd : public VideoAd {
public:
    using VideoAd::VideoAd;

    void SetInteractionListener(std::shared_ptr<FullScreenInteractionListener> l, bool callOnMainThread) {
        interaction_ = {std::move(l), callOnMainThread};
    }
    const Attached<FullScreenInteractionListener>& interactionListener() const { return interaction_; }

private:
    Attached<FullScreenInteractionListener> interaction_;
};

}  // namespace engine::ads
