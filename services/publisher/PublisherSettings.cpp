#include "services/publisher/PublisherSettings.h"

#include <stdexcept>

#include "services/publisher/TapMgr.h"

namespace {

using nlohmann::json;

std::runtime_error Bad(const std::string& source, const std::string& key, const std::string& what) {
    return std::runtime_error("host settings" + (source.empty() ? std::string() : " (" + source + ")") + ": \"" + key +
                              "\" " + what);
}

template <class T>
T Get(const json& obj, const std::string& where, const std::string& key, const std::string& source, T fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        throw Bad(source, where + "." + key, "has the wrong kind of value");
    }
}

}  // namespace

PublisherSettings ReadPublisherSettings(const json& root, const std::string& source) {
    PublisherSettings s;
    auto it = root.find("publisher");
    if (it == root.end()) return s;
    const json& pub = *it;
    if (!pub.is_object()) throw Bad(source, "publisher", "must be an object");
    s.account.clientId = Get(pub, "publisher", "clientId", source, s.account.clientId);
    s.account.clientToken = Get(pub, "publisher", "clientToken", source, s.account.clientToken);
    s.account.channel = Get(pub, "publisher", "channel", source, s.account.channel);
    if (auto simIt = pub.find("simulation"); simIt != pub.end()) {
        const json& sim = *simIt;
        const std::string where = "publisher.simulation";
        if (!sim.is_object()) throw Bad(source, where, "must be an object");
        auto& c = s.simulation;
        c.complianceCodes = Get(sim, where, "complianceCodes", source, c.complianceCodes);
        c.complianceFrames = Get(sim, where, "complianceFrames", source, c.complianceFrames);
        c.complianceOnWorker = Get(sim, where, "complianceOnWorker", source, c.complianceOnWorker);
        c.analyticsFile = Get(sim, where, "analyticsFile", source, c.analyticsFile);
    }
    return s;
}

void ApplyPublisherSettings(const PublisherSettings& settings) {
    TapMgr::Configure(settings.account);
    engine::publisher::PublisherSimulation::Install(
        std::make_shared<engine::publisher::PublisherSimulation>(settings.simulation));
}
