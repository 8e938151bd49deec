/*
 * Declares two receivers for the ad platform's callbacks that add no fields of their own, so they
 * keep nothing from one event to the next.
 */
#pragma once
// Listeners both ad kinds attach: app downloads and the platform's generic events. Both only log.
#include "platform/ads/AdListeners.h"

class AdDownloadListener : public engine::ads::DownloadListener {
public:
    void OnIdle() override;
    // The total comes before the current amount; both are long, so swapped arguments would compile
    // unnoticed.
    void OnActive(long total, long current, const std::string& file, const std::string& app) override;
    void OnPaused(long total, long current, const std::string& file, const std::string& app) override;
    void OnFailed(long total, long current, const std::string& file, const std::string& app) override;
    void OnFinished(long total, const std::string& file, const std::string& app) override;
    void OnInstalled(const std::string& file, const std::string& app) override;
};

class AdGenericEventListener : public engine::ads::AdEventListener {
public:
    void OnAdEvent(int code, const engine::ads::EventData& data) override;
};
