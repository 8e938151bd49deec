#pragma once
// The publisher's host settings (docs/settings.md, keys under "publisher"): the account
// values issued by the publisher and the local publisher platform's behaviour.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/config/HostSettings.h"
#include "platform/publisher/PublisherSimulation.h"

struct PublisherAccount {
    std::string clientId = "corvanelocalclient";
    std::string clientToken;  // secret: never logged
    std::string channel = "local";
};

struct PublisherSettings {
    PublisherAccount account;
    engine::publisher::PublisherSimulationConfig simulation;
};

// Reads the "publisher" keys of a host settings root object; a missing key keeps its default.
// Throws std::runtime_error naming the key (and `source`) whose value is not understood.
PublisherSettings ReadPublisherSettings(const corvane::config::HostSettings& settings);
// The same from a settings root object; `source` names the file in messages.
inline PublisherSettings ReadPublisherSettings(const nlohmann::json& root, const std::string& source = "") {
    return ReadPublisherSettings(corvane::config::HostSettings(root, source));
}
// Gives TapMgr the account and installs a local publisher platform that follows `settings.simulation`.
void ApplyPublisherSettings(const PublisherSettings& settings);
