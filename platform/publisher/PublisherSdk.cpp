/*
 * Forwards the static platform calls to the simulation of the current engine. Current() is asked
 * on every call, so a newly installed simulation takes effect at once, and one is created if none
 * exists.
 */
#include "platform/publisher/PublisherSdk.h"

#include "platform/publisher/PublisherSimulation.h"

namespace engine::publisher {

void PublisherSdk::Init(const CoreOptions& core, std::vector<std::shared_ptr<ModuleOptions>> modules) {
    PublisherSimulation::Current()->Init(core, std::move(modules));
}

void Compliance::RegisterCallback(Callback callback) {
    PublisherSimulation::Current()->RegisterComplianceCallback(std::move(callback));
}
// Needs an earlier Init on the same simulation that included the compliance module.
void Compliance::Startup(const std::string& userIdentifier) {
    PublisherSimulation::Current()->StartCompliance(userIdentifier);
}
void Compliance::Exit() { PublisherSimulation::Current()->ExitCompliance(); }

void Analytics::SetUser(const std::string& userId, const std::string& propertiesJson) {
    PublisherSimulation::Current()->SetUser(userId, propertiesJson);
}
void Analytics::LogEvent(const std::string& name, const std::string& propertiesJson) {
    PublisherSimulation::Current()->LogEvent(name, propertiesJson);
}
void Analytics::ClearUser() { PublisherSimulation::Current()->ClearUser(); }

// Leaves a logout record; the compliance callback is not called.
void Login::Logout() { PublisherSimulation::Current()->Logout(); }

}  // namespace engine::publisher
