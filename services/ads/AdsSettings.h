#pragma once
// The ads' host settings (docs/settings.md, keys under "ads"): the account values and the
// local ad platform's behaviour.
#include <nlohmann/json.hpp>
#include <string>

#include "app/HostSettings.h"
#include "platform/ads/LoadPlan.h"

struct AdAccount {
    std::string appId = "1000001";
    std::string rewardedPlacementId = "100000001";
    std::string fullScreenPlacementId = "100000002";
    std::string mediationConfigJson = R"({"cypher":2,"message":""})";
};

struct AdsSettings {
    AdAccount account;
    engine::ads::AdSimulationConfig simulation;
};

// Reads the "ads" keys of a host settings root object; a missing key keeps its default.
// Throws std::runtime_error naming the key (and `source`, the settings file) whose value is
// not understood.
AdsSettings ReadAdsSettings(const nlohmann::json& root, const std::string& source = "");
inline AdsSettings ReadAdsSettings(const corvane::HostSettings& settings) {
    return ReadAdsSettings(settings.root(), settings.source());
}
// Sets AdPositionId and MediationLocalConfig and installs a local ad platform that follows
// `settings.simulation`.
void ApplyAdsSettings(const AdsSettings& settings);
