/*
 * Turns the host settings under "ads" into an AdsSettings value and puts that value into effect.
 * Reading works by fallback: a field starts at its struct default, is offered as the fallback for
 * its key and takes whatever comes back. ReadAdsSettings only builds the value, while
 * ApplyAdsSettings writes the static ids and installs the simulated platform. Applying has to come
 * before the rewarded controller's Start, which builds the platform configuration from those
 * statics.
 */
#include "services/ads/AdsSettings.h"

#include <stdexcept>

#include "platform/ads/AdSimulation.h"
#include "services/ads/AdPositionId.h"

namespace {

using engine::ads::CacheSignal;
using engine::ads::DeliveryThread;
using engine::ads::LoadPlan;
using engine::ads::PlayEnding;

// Reads the keys of one settings object (its dotted path `where`) through the host settings.
class Reader {
public:
    Reader(const corvane::config::HostSettings& settings, std::string where)
        : settings_(settings), where_(std::move(where)) {
        // Checks the member where_, because the parameter `where` has already been moved from when
        // the body runs.
        settings_.RequireObject(where_);
    }

    template <class T>
    T Get(const std::string& key, T fallback) const {
        return settings_.Get<T>(where_ + "." + key, fallback);
    }
    template <class E>
    E Choice(const std::string& key, E fallback, std::initializer_list<std::pair<const char*, E>> choices) const {
        return settings_.Choice(where_ + "." + key, fallback, choices);
    }

private:
    // Held by reference, so a Reader must not outlive the settings it was built from.
    const corvane::config::HostSettings& settings_;
    std::string where_;
};

// One load plan from a settings object, starting from `plan`.
LoadPlan ReadPlan(const Reader& r, LoadPlan plan) {
    // Each field is its own fallback, so a key left out keeps what the caller's plan already had.
    plan.fills = r.Get("fills", plan.fills);
    plan.errorCode = r.Get("errorCode", plan.errorCode);
    plan.errorMessage = r.Get("errorMessage", plan.errorMessage);
    plan.loadFrames = r.Get("loadFrames", plan.loadFrames);
    plan.cacheFrames = r.Get("cacheFrames", plan.cacheFrames);
    plan.cached = r.Choice("cached", plan.cached,
                           {{"both", CacheSignal::Both},
                            {"without-ad", CacheSignal::WithoutAd},
                            {"with-ad", CacheSignal::WithAd},
                            {"none", CacheSignal::None}});
    plan.thread =
        r.Choice("thread", plan.thread, {{"as-asked", DeliveryThread::AsAsked}, {"worker", DeliveryThread::Worker}});
    auto& play = plan.play;
    play.showFrames = r.Get("showFrames", play.showFrames);
    play.playFrames = r.Get("playFrames", play.playFrames);
    play.ending = r.Choice("ending", play.ending,
                           {{"completed", PlayEnding::Completed},
                            {"skipped", PlayEnding::Skipped},
                            {"video-error", PlayEnding::VideoError},
                            {"render-failed", PlayEnding::RenderFailed}});
    play.rewardArrives = r.Get("rewardArrives", play.rewardArrives);
    play.rewardValid = r.Get("rewardValid", play.rewardValid);
    play.closes = r.Get("closes", play.closes);
    play.offersPlayAgain = r.Get("playAgain", play.offersPlayAgain);
    play.downloadEvents = r.Get("downloadEvents", play.downloadEvents);
    return plan;
}

}  // namespace

AdsSettings ReadAdsSettings(const corvane::config::HostSettings& settings) {
    // Every key is asked for, there or not, so the settings know them all (for their near-miss hints).
    AdsSettings s;
    const Reader ads(settings, "ads");
    AdAccount& a = s.account;
    a.appId = ads.Get("appId", a.appId);
    a.rewardedPlacementId = ads.Get("rewardedPlacementId", a.rewardedPlacementId);
    a.fullScreenPlacementId = ads.Get("fullScreenPlacementId", a.fullScreenPlacementId);
    a.mediationConfigJson = ads.Get("mediationConfig", a.mediationConfigJson);

    const Reader sim(settings, "ads.simulation");
    s.simulation.startSucceeds = sim.Get("startSucceeds", s.simulation.startSucceeds);
    // The shared plan is read before the placements because each of them starts from it. With
    // loadFrames 5 here and a placement that sets only fills, that placement also gets loadFrames
    // 5.
    s.simulation.defaults = ReadPlan(sim, s.simulation.defaults);
    for (const auto& id : settings.Names("ads.simulation.placements"))
        s.simulation.placements[id] =
            ReadPlan(Reader(settings, "ads.simulation.placements." + id), s.simulation.defaults);
    return s;
}

void ApplyAdsSettings(const AdsSettings& settings) {
    // The app id and mediation text are read when the configuration is built, the placement ids
    // whenever a slot is built. A later call therefore changes the placement of the next load, but
    // not a platform that is already initialised.
    AdPositionId::APP_ID = settings.account.appId;
    AdPositionId::REWARD_VIDEO_EXPRESS_V_CODE = settings.account.rewardedPlacementId;
    AdPositionId::REWARD_VIDEO_LONG_V_CODE = settings.account.fullScreenPlacementId;
    MediationLocalConfig::CONFIG_JSON_STR = settings.account.mediationConfigJson;
    engine::ads::AdSimulation::Install(std::make_shared<engine::ads::AdSimulation>(settings.simulation));
}
