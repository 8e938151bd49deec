#include "services/ads/AdsSettings.h"

#include <stdexcept>

#include "platform/ads/AdSimulation.h"
#include "services/ads/AdPositionId.h"

namespace {

using engine::ads::CacheSignal;
using engine::ads::DeliveryThread;
using engine::ads::LoadPlan;
using engine::ads::PlayEnding;
using nlohmann::json;

// Reads values out of one settings object, naming the key and the file in its errors.
class Reader {
public:
    Reader(const json& obj, std::string where, const std::string& source)
        : obj_(obj), where_(std::move(where)), source_(source) {
        if (!obj_.is_object()) throw Bad(where_, "must be an object");
    }

    std::runtime_error Bad(const std::string& key, const std::string& what) const {
        return std::runtime_error("host settings" + (source_.empty() ? std::string() : " (" + source_ + ")") + ": \"" +
                                  key + "\" " + what);
    }

    template <class T>
    T Get(const std::string& key, T fallback) const {
        auto it = obj_.find(key);
        if (it == obj_.end()) return fallback;
        try {
            return it->get<T>();
        } catch (const json::exception&) {
            throw Bad(where_ + "." + key, "has the wrong kind of value");
        }
    }

    template <class E>
    E Choice(const std::string& key, E fallback, std::initializer_list<std::pair<const char*, E>> choices) const {
        auto it = obj_.find(key);
        if (it == obj_.end()) return fallback;
        std::string names;
        for (auto& [name, value] : choices) {
            if (it->is_string() && it->get<std::string>() == name) return value;
            names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
        throw Bad(where_ + "." + key, "must be one of " + names);
    }

    const json* Child(const std::string& key) const {
        auto it = obj_.find(key);
        return it == obj_.end() ? nullptr : &*it;
    }
    const std::string& where() const { return where_; }
    const std::string& source() const { return source_; }

private:
    const json& obj_;
    std::string where_;
    const std::string& source_;
};

// One load plan from a settings object, starting from `plan`.
LoadPlan ReadPlan(const Reader& r, LoadPlan plan) {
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

AdsSettings ReadAdsSettings(const json& root, const std::string& source) {
    AdsSettings s;
    auto it = root.find("ads");
    if (it == root.end()) return s;
    const Reader ads(*it, "ads", source);
    AdAccount& a = s.account;
    a.appId = ads.Get("appId", a.appId);
    a.rewardedPlacementId = ads.Get("rewardedPlacementId", a.rewardedPlacementId);
    a.fullScreenPlacementId = ads.Get("fullScreenPlacementId", a.fullScreenPlacementId);
    a.mediationConfigJson = ads.Get("mediationConfig", a.mediationConfigJson);

    if (const json* simObj = ads.Child("simulation")) {
        const Reader sim(*simObj, "ads.simulation", source);
        s.simulation.startSucceeds = sim.Get("startSucceeds", s.simulation.startSucceeds);
        s.simulation.defaults = ReadPlan(sim, s.simulation.defaults);
        if (const json* placements = sim.Child("placements")) {
            if (!placements->is_object())
                throw sim.Bad("ads.simulation.placements", "must be an object keyed by placement id");
            for (auto& [id, obj] : placements->items())
                s.simulation.placements[id] =
                    ReadPlan(Reader(obj, "ads.simulation.placements." + id, source), s.simulation.defaults);
        }
    }
    return s;
}

void ApplyAdsSettings(const AdsSettings& settings) {
    AdPositionId::APP_ID = settings.account.appId;
    AdPositionId::REWARD_VIDEO_EXPRESS_V_CODE = settings.account.rewardedPlacementId;
    AdPositionId::REWARD_VIDEO_LONG_V_CODE = settings.account.fullScreenPlacementId;
    MediationLocalConfig::CONFIG_JSON_STR = settings.account.mediationConfigJson;
    engine::ads::AdSimulation::Install(std::make_shared<engine::ads::AdSimulation>(settings.simulation));
}
