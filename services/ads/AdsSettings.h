#pragma once
// The ads' host settings (docs/settings.md, keys under "ads"): the account values and the
// local ad platform's behaviour.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ads/LoadPlan.h"
#include "platform/config/HostSettings.h"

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

// Reads the "ads" keys of the host settings; a missing key keeps its default. Throws
// std::runtime_error naming the key (and the settings file) whose value is not understood.
AdsSettings ReadAdsSettings(const corvane::config::HostSettings& settings);
// The same from a settings root object; `source` names the file in messages.
inline AdsSettings ReadAdsSettings(const nlohmann::json& root, const std::string& source = "") {
    return ReadAdsSettings(corvane::config::HostSettings(root, source));
}
// Sets AdPositionId and MediationLocalConfig and installs a local ad platform that follows
// `settings.simulation`.
void ApplyAdsSettings(const AdsSettings& settings);
