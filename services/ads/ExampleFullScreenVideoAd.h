#pragma once
// Builds the full-screen slot, loads it for a controller and shows the controller's ad.
#include "platform/ads/AdSlot.h"
#include "platform/ads/VideoAd.h"

class Example_FullAds;

class ExampleFullScreenVideoAd {
public:
    static engine::ads::AdSlot BuildSlot();
    static void LoadFullScreenVideoAd(Example_FullAds& example_fullads);
    static void ShowFullScreenVideoAd(Example_FullAds& example_fullads);
    static void LogMediationInfo(const engine::ads::VideoAd& ad);
};
