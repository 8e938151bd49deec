/*
 * Declares the listeners that link full-screen ads to their controller, one for loading and one
 * for a single showing. Both hold weak pointers, so the platform may keep them longer than the
 * controller or the ad lives.
 */
#pragma once
// The full-screen controller's listeners, with the same thread rules as the rewarded ones.
#include <memory>

#include "platform/ads/AdListeners.h"
#include "platform/ads/FullScreenVideoAd.h"

// A forward declaration is enough for the weak pointers; the source file includes the full type.
class Example_FullAds;

class FullScreenAdLoadListener : public engine::ads::FullScreenLoadListener {
public:
    explicit FullScreenAdLoadListener(std::weak_ptr<Example_FullAds> example) : example_(std::move(example)) {}
    void OnLoadFailed(int code, const std::string& message) override;
    void OnLoaded(std::shared_ptr<engine::ads::FullScreenVideoAd> ad) override;
    void OnCached() override;
    void OnCached(std::shared_ptr<engine::ads::FullScreenVideoAd> ad) override;

private:
    std::weak_ptr<Example_FullAds> example_;
};

class FullScreenAdInteractionListener : public engine::ads::FullScreenInteractionListener {
public:
    FullScreenAdInteractionListener(std::weak_ptr<Example_FullAds> example,
                                    std::weak_ptr<engine::ads::FullScreenVideoAd> ad)
        : example_(std::move(example)), ad_(std::move(ad)) {}
    void OnShown() override;
    void OnBarClicked() override;
    void OnClosed() override;
    void OnSkipped() override;
    void OnCompleted() override;
    void OnVideoError() override;

private:
    std::weak_ptr<Example_FullAds> example_;
    // Weak because the ad is given this listener, and a strong pointer back could keep both alive
    // forever.
    std::weak_ptr<engine::ads::FullScreenVideoAd> ad_;
};
