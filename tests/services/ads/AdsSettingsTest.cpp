/*
 * Reads ad settings from JSON held in the tests and checks three things: a missing key keeps its
 * default, a placement starts from the defaults and overrides them, and a bad value throws an
 * error that names its key and file. Reading fills a plain settings value; applying it is a second
 * step that changes shared statics and installs the local ad platform, so the test that applies
 * must take the platform out again.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdSimulation.h"
#include "services/ads/AdPositionId.h"
#include "services/ads/AdsSettings.h"

using engine::ads::CacheSignal;
using engine::ads::DeliveryThread;
using engine::ads::PlayEnding;

TEST(AdsSettings, MissingKeysKeepTheDefaults) {
    const AdsSettings s = ReadAdsSettings(nlohmann::json::object());
    EXPECT_EQ(s.account.appId, AdAccount{}.appId);
    EXPECT_EQ(s.simulation.defaults.loadFrames, engine::ads::LoadPlan{}.loadFrames);
    EXPECT_TRUE(s.simulation.defaults.fills);
    EXPECT_TRUE(s.simulation.placements.empty());
}

TEST(AdsSettings, ReadsAccountDefaultsAndPlacementsOverDefaults) {
    // mediationConfig is a string that itself holds JSON, so its quotes are escaped here and the
    // text must come through unparsed.
    auto root = nlohmann::json::parse(R"({"ads": {
        "appId": "7654321", "rewardedPlacementId": "987654321", "fullScreenPlacementId": "",
        "mediationConfig": "{\"cypher\":2,\"message\":\"abc\"}",
        "simulation": {"startSucceeds": false, "loadFrames": 5, "cached": "with-ad", "thread": "worker",
                       "ending": "skipped", "placements": {"987654321": {"fills": false, "errorCode": 7}}}}})");
    const AdsSettings s = ReadAdsSettings(root);
    EXPECT_EQ(s.account.appId, "7654321");
    EXPECT_EQ(s.account.rewardedPlacementId, "987654321");
    EXPECT_EQ(s.account.fullScreenPlacementId, "");
    EXPECT_EQ(s.account.mediationConfigJson, R"({"cypher":2,"message":"abc"})");
    EXPECT_FALSE(s.simulation.startSucceeds);
    EXPECT_EQ(s.simulation.defaults.loadFrames, 5);
    EXPECT_EQ(s.simulation.defaults.cached, CacheSignal::WithAd);
    EXPECT_EQ(s.simulation.defaults.thread, DeliveryThread::Worker);
    EXPECT_EQ(s.simulation.defaults.play.ending, PlayEnding::Skipped);
    const auto& p = s.simulation.placements.at("987654321");
    EXPECT_FALSE(p.fills);
    EXPECT_EQ(p.errorCode, 7);
    EXPECT_EQ(p.loadFrames, 5);  // inherited from the defaults
    EXPECT_EQ(p.thread, DeliveryThread::Worker);

    ApplyAdsSettings(s);
    EXPECT_EQ(AdPositionId::APP_ID, "7654321");
    EXPECT_EQ(AdPositionId::REWARD_VIDEO_EXPRESS_V_CODE, "987654321");
    EXPECT_EQ(MediationLocalConfig::CONFIG_JSON_STR, R"({"cypher":2,"message":"abc"})");
    engine::ads::AdSimulation::Install(nullptr);
}

TEST(AdsSettings, BadValuesNameTheKeyAndTheFile) {
    struct Case {
        const char* json;
        const char* key;
    };
    // The four cases are a number where text is due, a word outside the known set, text where a
    // number is due inside a placement, and a list where an object is due. The expected key
    // includes its quotes and full path from the root.
    for (const Case& c : {Case{R"({"ads": {"appId": 5}})", "\"ads.appId\""},
                          Case{R"({"ads": {"simulation": {"cached": "sometimes"}}})", "\"ads.simulation.cached\""},
                          Case{R"({"ads": {"simulation": {"placements": {"1": {"loadFrames": "x"}}}}})",
                               "\"ads.simulation.placements.1.loadFrames\""},
                          Case{R"({"ads": []})", "\"ads\""}}) {
        SCOPED_TRACE(c.json);
        try {
            ReadAdsSettings(nlohmann::json::parse(c.json), "host.json");
            // Reached when nothing was thrown.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("host.json"), std::string::npos) << e.what();
        }
    }
}
