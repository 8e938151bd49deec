// The ad facade and the publisher facade as scripts use them, over the local ad and
// publisher platforms with their default behaviour, frames driven by the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ads/AdSimulation.h"
#include "platform/publisher/PublisherSimulation.h"
#include "services/ads/AdsSettings.h"
#include "services/ads/GroMoreMgr.h"
#include "services/publisher/PublisherSettings.h"
#include "services/publisher/TapMgr.h"
#include "tests/services/lua/ServicesLuaFixture.h"

using services_lua_test::ServicesLuaTest;

namespace {

// Each test gets an "AppMain" object carrying both facades, on top of the base fixture's engine
// and Lua state. Scripts reach them through GroMoreMgr.instance and TapMgr.instance, so the
// constructor runs a frame before a test body starts.
class AdsFromLua : public ServicesLuaTest {
protected:
    AdsFromLua() {
        // Both settings are applied before the components are added and stepped, because the
        // platforms start in that first frame and need them by then.
        ApplyAdsSettings(AdsSettings{});
        PublisherSettings publisher;
        publisher.account.clientId = "abcdefghij12345678";
        publisher.account.clientToken = "token-for-tests-only";
        ApplyPublisherSettings(publisher);
        object = engine::SceneObject::Create("AppMain");
        object->AddComponent<GroMoreMgr>();
        object->AddComponent<TapMgr>();
        Frame();  // first enabled: the facades register and start their platforms
    }
    ~AdsFromLua() override {
        // The order matters: worker threads finish first, while the engine still exists, then the
        // Lua state goes before the engine it was made under, and the simulations are uninstalled
        // last. The base destructor resets the same two pointers again, which does nothing by
        // then.
        if (auto sim = engine::ads::AdSimulation::Current()) sim->WaitForWorkers();
        if (auto sim = engine::publisher::PublisherSimulation::Current()) sim->WaitForWorkers();
        lua.reset();
        eng.reset();
        engine::ads::AdSimulation::Install(nullptr);
        engine::publisher::PublisherSimulation::Install(nullptr);
    }
    std::shared_ptr<engine::SceneObject> object;
};

TEST_F(AdsFromLua, ScriptShowsARewardedAdAndReceivesEveryStepInOrder) {
    Run(R"(
        got = {}
        GroMoreMgr.instance:ShowRewardAd(function(text) got[#got + 1] = text end)
    )");
    // Each frame advances the manual clock by 1/60 second, so 30 frames are half a second of
    // simulated time.
    Frames(30);  // the default ad fills, plays, rewards and closes within these
    // The strings are compared exactly, spelling included, since scripts branch on these texts.
    EXPECT_EQ(Text("return table.concat(got, ',')"), "start_vido,show_success,ad_closed");
    EXPECT_EQ(engine::ads::AdSimulation::Current()->showCount(), 1);
}

TEST_F(AdsFromLua, FullScreenAdIsReadyUntilClosed) {
    Run(R"(
        got = {}
        GroMoreMgr.instance:PreLoadFullLoadAds(function(text) got[#got + 1] = text end)
    )");
    Frames(30);
    EXPECT_EQ(Text("return tostring(GroMoreMgr.instance:ReadyOkForFullAds())"), "true");
    Run("GroMoreMgr.instance:ShowFullAd(function(text) got[#got + 1] = text end)");
    Frames(30);
    // Closing uses the ad up: readiness drops back to false and is not restored by itself within
    // these frames.
    EXPECT_EQ(Text("return tostring(GroMoreMgr.instance:ReadyOkForFullAds())"), "false");
    EXPECT_EQ(Text("return got[#got]"), "ad_closed");
}

TEST_F(AdsFromLua, ControllersReadAsComponentsAndOnlyTheirOwnKindIsAssigned) {
    EXPECT_EQ(Text("return tostring(GroMoreMgr.instance.rewardVideoAdExample:IsAlive())"), "true");
    // Writing back the value just read must pass the type check, so a component survives the trip
    // through Lua and back.
    EXPECT_EQ(Text("local m = GroMoreMgr.instance m.example_FullAds = m.example_FullAds return 'ok'"), "ok");
    // Both fields hold components, so this shows that being a component is not enough. The message
    // has to name the field that refused the value.
    EXPECT_NE(ErrorOf("GroMoreMgr.instance.rewardVideoAdExample = GroMoreMgr.instance.example_FullAds")
                  .find("GroMoreMgr.rewardVideoAdExample"),
              std::string::npos);
    EXPECT_NE(ErrorOf("GroMoreMgr.instance.rewardVideoAdExample = TapMgr.instance").find("TapMgr"), std::string::npos);
    // The two refused assignments must leave the old controller in place.
    ASSERT_TRUE(GroMoreMgr::instance->rewardVideoAdExample);
    // Two reads give the identical Lua value, so scripts can compare instances or use them as
    // table keys.
    EXPECT_EQ(Text("return tostring(rawequal(GroMoreMgr.instance, GroMoreMgr.instance))"), "true");
}

TEST_F(AdsFromLua, ComplianceCheckFromAScript) {
    // The last argument selects the path: true answers inside the call itself, false answers in a
    // later frame.
    Run(R"(
        got = {}
        TapMgr.instance:TapCheck(function(text) got[#got + 1] = 'soft ' .. text end, true)
        TapMgr.instance:TapCheck(function(text) got[#got + 1] = 'checked ' .. text end, false)
    )");
    EXPECT_EQ(Text("return table.concat(got, ',')"), "soft Success");  // the forced check waits for its result
    Frames(30);
    EXPECT_EQ(Text("return table.concat(got, ',')"), "soft Success,checked Success");
    EXPECT_EQ(Text("return tostring(TapMgr.instance.hasCheckedCompliance)"), "true");
    Run("TapMgr.instance.hasCheckedCompliance = false");
    EXPECT_FALSE(TapMgr::instance->hasCheckedCompliance);
}

}  // namespace
