// Two hosts in one process: each engine gets its own host settings at start and every part
// reads its own engine's (update settings, services' settings, the ad and publisher
// simulations), and each has its own resource facade, side by side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/AppStartup.h"
#include "app/update/UpdateManagrHelper.h"
#include "platform/ads/AdSimulation.h"
#include "platform/config/HostSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/publisher/PublisherSimulation.h"
#include "res/facade/ResourceManager.h"
#include "res/files/AssetBundlerLoader.h"
#include "res/records/BundlePool.h"
#include "res/records/ResourceUtils.h"
#include "services/ServicesConfig.h"
#include "tests/support/TempDir.h"

namespace {

using engine::CurrentEngineScope;
using engine::Engine;
using nlohmann::json;

struct Host {
    Host(const testing_support::TempDir& dir, const std::string& name, const json& settings) {
        engine::EngineOptions o;
        o.clock = std::make_shared<engine::ManualClock>();
        o.profile.persistentDataPath = dir / name;
        eng = std::make_unique<Engine>(o);
        corvane::ApplyHostSettings(corvane::config::HostSettings(settings, name + ".json"));
    }
    // Starts the ad platform of this host and answers whether it started.
    std::optional<bool> StartAds() {
        CurrentEngineScope scope(*eng);
        auto ads = engine::ads::AdSimulation::Current();
        engine::ads::AdConfig config;
        config.appId = "1000001";
        ads->Init(config);
        std::optional<bool> started;
        ads->Start([&](bool ok, const std::string&) { started = ok; });
        for (int i = 0; i < 5 && !started; ++i) eng->Step();
        return started;
    }
    std::unique_ptr<Engine> eng;
};

TEST(TwoHosts, EachEngineSeesTheHostSettingsItWasStartedWith) {
    testing_support::TempDir dir;
    Host a(dir, "a",
           json{{"update", {{"useHotUpdate", true}, {"contentUrl", "https://a.example/content"}}},
                {"net", {{"loginHost", "login.a.example"}, {"timeoutSeconds", 5}}},
                {"ads", {{"simulation", {{"startSucceeds", false}}}}},
                {"publisher", {{"simulation", {{"analyticsFile", dir / "a-analytics.jsonl"}}}}}});
    Host b(dir, "b", json{{"net", {{"loginHost", "login.b.example"}}}});

    // b was made last, so it is current.
    EXPECT_FALSE(UpdateManagrHelper::settings().useHotUpdate);
    EXPECT_EQ(corvane::services::CurrentServicesConfig().LoginUrl(), "https://login.b.example/Servers/login.php");
    EXPECT_EQ(corvane::services::CurrentServicesConfig().requestTimeoutSeconds, 10);
    EXPECT_EQ(engine::publisher::PublisherSimulation::Current()->analyticsPath(),
              dir / "b" + "/" + engine::publisher::PublisherSimulation::kDefaultAnalyticsFile);
    const auto adsOfB = engine::ads::AdSimulation::Current();
    {
        CurrentEngineScope scope(*a.eng);
        EXPECT_TRUE(UpdateManagrHelper::settings().useHotUpdate);
        EXPECT_EQ(UpdateManagrHelper::settings().contentUrl, "https://a.example/content");
        EXPECT_EQ(corvane::services::CurrentServicesConfig().LoginUrl(), "https://login.a.example/Servers/login.php");
        EXPECT_EQ(corvane::services::CurrentServicesConfig().requestTimeoutSeconds, 5);
        EXPECT_EQ(engine::publisher::PublisherSimulation::Current()->analyticsPath(), dir / "a-analytics.jsonl");
        EXPECT_NE(engine::ads::AdSimulation::Current(), adsOfB);
    }
    EXPECT_EQ(a.StartAds(), std::optional<bool>(false));  // a's simulation does not start
    EXPECT_EQ(b.StartAds(), std::optional<bool>(true));

    // The update driver of each host reads its own engine's settings when it wakes.
    std::shared_ptr<UpdateManagrHelper> driverOfA, driverOfB;
    {
        CurrentEngineScope scope(*a.eng);
        driverOfA = engine::SceneObject::Create("AppMain")->AddComponent<UpdateManagrHelper>();
    }
    driverOfB = engine::SceneObject::Create("AppMain")->AddComponent<UpdateManagrHelper>();
    EXPECT_TRUE(driverOfA->useHotUpdate);
    EXPECT_FALSE(driverOfB->useHotUpdate);

    // Each host's resource facade and the bundle access installed in it.
    namespace res = com::tolva::plugin::res;
    auto accessOfB = std::make_shared<res::AssetBundlerLoader>();
    res::ResourceManager::m_AssetBundleLoader = accessOfB;
    res::ResourceManager* facadeOfB = &res::ResourceManager::Singleton();
    {
        CurrentEngineScope scope(*a.eng);
        EXPECT_FALSE(res::ResourceManager::m_AssetBundleLoader);
        EXPECT_NE(&res::ResourceManager::Singleton(), facadeOfB);
        res::BundlePool::AddBundleData("town", res::ResourceUtils::InstantiateBundleData());
        EXPECT_TRUE(res::BundlePool::ContainBundleData("town"));
    }
    EXPECT_FALSE(res::BundlePool::ContainBundleData("town"));  // a's bundle records are a's
    EXPECT_EQ(res::ResourceManager::m_AssetBundleLoader.get(), accessOfB);
    EXPECT_EQ(&res::ResourceManager::Singleton(), facadeOfB);
}

}  // namespace
