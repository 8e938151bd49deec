#pragma once
// Builds the rewarded slot, loads it for a controller and shows the controller's ad.
#include "platform/ads/AdSlot.h"
#include "platform/ads/VideoAd.h"

class Example;

class ExampleRewardAd {
public:
    static engine::ads::AdSlot BuildSlot();
    // Disposes of the held ad, then loads a new one with a listener bound to `example`.
    static void LoadReward(Example& example);
    // Attaches the listeners and shows the held ad; with none held, logs an error.
    static void ShowReward(Example& example);
    // Writes the mediation figures of a shown ad to the log, each line led by `operation`.
    static void LogMediationInfo(const engine::ads::VideoAd& ad, const std::string& operation = "LogMediationInfo");
};
