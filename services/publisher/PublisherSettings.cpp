/*
 * Maps the "publisher" settings onto plain structs, then puts them into effect. Reading changes no
 * global state; ApplyPublisherSettings does that in a separate step.
 */
#include "services/publisher/PublisherSettings.h"

#include <stdexcept>

#include "services/publisher/TapMgr.h"

PublisherSettings ReadPublisherSettings(const corvane::config::HostSettings& settings) {
    PublisherSettings s;
    settings.RequireObject("publisher");
    // The field's present value is passed as the fallback, so the defaults live only in the
    // structs.
    s.account.clientId = settings.Get("publisher.clientId", s.account.clientId);
    s.account.clientToken = settings.Get("publisher.clientToken", s.account.clientToken);
    s.account.channel = settings.Get("publisher.channel", s.account.channel);
    settings.RequireObject("publisher.simulation");
    auto& c = s.simulation;
    c.complianceCodes = settings.Get("publisher.simulation.complianceCodes", c.complianceCodes);
    c.complianceFrames = settings.Get("publisher.simulation.complianceFrames", c.complianceFrames);
    c.complianceOnWorker = settings.Get("publisher.simulation.complianceOnWorker", c.complianceOnWorker);
    c.analyticsFile = settings.Get("publisher.simulation.analyticsFile", c.analyticsFile);
    return s;
}

void ApplyPublisherSettings(const PublisherSettings& settings) {
    // TapMgr copies clientId and clientToken in its constructor, so this must run before the
    // component is made; an existing one keeps its old values.
    TapMgr::Configure(settings.account);
    engine::publisher::PublisherSimulation::Install(
        std::make_shared<engine::publisher::PublisherSimulation>(settings.simulation));
}
