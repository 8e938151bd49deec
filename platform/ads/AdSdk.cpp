/*
 * Holds no state of its own: a loader made here stays bound to its simulation, while Init, Start
 * and IsReady look up the current one again each time.
 */
#include "platform/ads/AdSdk.h"

#include "platform/ads/AdSimulation.h"

namespace engine::ads {

void AdSdk::Init(const AdConfig& config) { AdSimulation::Current()->Init(config); }

void AdSdk::Start(std::function<void(bool, const std::string&)> done) {
    AdSimulation::Current()->Start(std::move(done));
}

bool AdSdk::IsReady() { return AdSimulation::Current()->IsReady(); }

std::shared_ptr<AdLoader> AdSdk::CreateAdLoader() { return std::make_shared<AdLoader>(AdSimulation::Current()); }

}  // namespace engine::ads
