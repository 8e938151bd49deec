// The publisher facade against the local publisher platform, on a real engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/publisher/ComplianceCode.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/publisher/PublisherSimulation.h"
#include "services/publisher/PublisherSettings.h"
#include "services/publisher/TapMgr.h"
#include "tests/support/TempDir.h"

using engine::publisher::PublisherSimulation;
using engine::publisher::ComplianceCode::kPassed;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kToken = "SecretToken0123456789abcdefghijklmnopqrs";

struct Texts {
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
    // The function keeps a pointer to this object, so a Texts must outlive every check that could
    // still call it. The thread id is stored with each text to show where the call ran.
    TapMgr::SuccessFun Fun() {
        return [this](const std::string& t) {
            got.push_back(t);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

class TapMgrTest : public ::testing::Test {
protected:
    // Workers finish first, because they may still post results to the engine. The engine goes
    // next, and the globally installed simulation last. sim is null when a test never called
    // Start.
    ~TapMgrTest() override {
        if (sim) sim->WaitForWorkers();
        eng.reset();
        PublisherSimulation::Install(nullptr);
    }
    // A test may call this repeatedly. Each call builds a new clock, engine and TapMgr, while dir
    // and log carry over from one call to the next.
    void Start(engine::RuntimePlatform platform = engine::RuntimePlatform::Android,
               engine::publisher::PublisherSimulationConfig config = {}) {
        if (eng) {
            sim->WaitForWorkers();
            eng.reset();
        }
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.persistentDataPath = dir.str();
        o.profile.platform = platform;
        eng = std::make_unique<engine::Engine>(o);
        // Listening begins before the settings are applied, so messages from the platform's
        // start-up are captured as well.
        eng->log().messageReceived.AddListener(
            [this](const std::string& text, const std::string&, engine::LogType) { log.push_back(text); });
        PublisherSettings settings;
        settings.account.clientId = "abcdefghij12345678";
        settings.account.clientToken = kToken;
        settings.account.channel = "store-channel";
        settings.simulation = std::move(config);
        // The settings come before the component, since TapMgr initialises the platform with them
        // by the end of its first frame. The simulation is fetched only after this call, so sim
        // refers to the current one.
        ApplyPublisherSettings(settings);
        sim = PublisherSimulation::Current();
        object = engine::SceneObject::Create("Publisher");
        object->AddComponent<TapMgr>();
        Frame();
        tap = TapMgr::instance;
        // A fatal assertion returns only from the function it stands in, which is why Start has to
        // return void.
        ASSERT_TRUE(tap);
    }
    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    // A result produced by a worker in one round is handled by the frame of the next, so a single
    // frame would not be enough. The five frames advance the clock by 5/60 s, about 0.083 s.
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            Frame();
            sim->WaitForWorkers();
        }
    }
    std::string DeviceId() { return eng->application().deviceUniqueIdentifier(); }
    // The copies keep the order of recording, so tests can index them.
    std::vector<nlohmann::json> Kind(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (auto& r : sim->records())
            if (r["kind"] == kind) out.push_back(r);
        return out;
    }
    // This searches all messages since log was last cleared, not just those of the latest Start.
    bool Logged(const std::string& text) const {
        for (auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    testing_support::TempDir dir;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<PublisherSimulation> sim;
    std::shared_ptr<engine::SceneObject> object;
    std::shared_ptr<TapMgr> tap;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TapMgrTest, StartInitialisesThePlatformOnceWithTheOptions) {
    Start();
    EXPECT_TRUE(tap->hasInit);
    ASSERT_EQ(sim->initCount(), 1);
    const auto& core = *sim->coreOptions();
    EXPECT_EQ(core.clientId, "abcdefghij12345678");
    EXPECT_EQ(core.clientToken, kToken);
    EXPECT_EQ(static_cast<int>(core.region), 0);
    EXPECT_EQ(static_cast<int>(core.preferredLanguage), 1);
    EXPECT_EQ(core.channel, "store-channel");
    EXPECT_EQ(core.gameVersion, "0.3");
    EXPECT_EQ(core.propertiesJson,
              "{\"device_login_custom_key\": \"这是初始化的时候传入的数据，会上报到 device_login 事件\"}");
    EXPECT_EQ(core.caid, "000-000-0000-00000");
    EXPECT_FALSE(core.overrideBuiltInParameters);
    EXPECT_TRUE(core.advertiserIdCollection);
    EXPECT_TRUE(core.autoIapEvents);
    EXPECT_FALSE(core.oaidCertificate);
    EXPECT_TRUE(core.enableLog);
    ASSERT_EQ(sim->modules().size(), 1u);
    // The cast gives null for any other module type, so the assertion below has to come before the
    // options are read.
    auto compliance = std::dynamic_pointer_cast<engine::publisher::ComplianceOptions>(sim->modules()[0]);
    ASSERT_TRUE(compliance);
    EXPECT_FALSE(compliance->showSwitchAccount);
    EXPECT_TRUE(compliance->useAgeRange);

    tap->InitSDK();  // a second call does nothing
    EXPECT_EQ(sim->initCount(), 1);
}

TEST_F(TapMgrTest, TapCheckNotForcedAnswersAtOnceWithoutACheck) {
    Start();
    Texts f;
    // With true as the second argument the function is called before TapCheck returns. No check is
    // started, so hasCheckedCompliance stays false.
    tap->TapCheck(f.Fun(), true);
    EXPECT_THAT(f.got, ElementsAre("Success"));
    EXPECT_THAT(sim->complianceStarts(), IsEmpty());
    EXPECT_FALSE(tap->hasCheckedCompliance);
}

TEST_F(TapMgrTest, APassedCheckLogsTheUserInAndLaterChecksAnswerAtOnce) {
    Start();
    Texts f, g, h;
    tap->TapCheck(f.Fun(), false);
    EXPECT_THAT(f.got, IsEmpty());
    // The check runs under the device id with "23" appended, and it has begun before any frame is
    // run.
    EXPECT_THAT(sim->complianceStarts(), ElementsAre(DeviceId() + "23"));
    Settle();
    EXPECT_THAT(f.got, ElementsAre("Success"));
    EXPECT_TRUE(tap->hasCheckedCompliance);
    auto users = Kind("set_user");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0]["user"], DeviceId());  // the bare id, without "23"
    EXPECT_EQ(users[0]["properties"], nlohmann::json({{"user_login", "success"}, {"has_user", "true"}}));
    // The exact text handed to the platform is compared here, not only its parsed value. The JSON
    // library sorts object keys, so "has_user" comes before "user_login" whatever order they are
    // written in.
    EXPECT_EQ(sim->propertiesTexts().at(0), nlohmann::json({{"user_login", "success"}, {"has_user", "true"}}).dump(2));
    EXPECT_TRUE(Logged("code [500]"));

    tap->TapCheck(g.Fun(), false);
    EXPECT_THAT(g.got, ElementsAre("Success"));
    EXPECT_EQ(sim->complianceStarts().size(), 1u);

    // Starting a check directly clears the earlier pass, so the next TapCheck can no longer answer
    // at once and starts one of its own.
    tap->StartCheckCompliance("other");
    EXPECT_FALSE(tap->hasCheckedCompliance);
    tap->TapCheck(h.Fun(), false);
    EXPECT_THAT(h.got, IsEmpty());
    // One start came from the first TapCheck, one from StartCheckCompliance and one from the last
    // TapCheck. The call with g added none.
    EXPECT_EQ(sim->complianceStarts().size(), 3u);
    Settle();
    // Both checks pass, and each pass calls the latest request's function.
    EXPECT_THAT(h.got, ElementsAre("Success", "Success"));
    EXPECT_THAT(g.got, ElementsAre("Success"));
}

TEST_F(TapMgrTest, OtherCodesLogOutOrDoNothingAndNeverCallTheFunction) {
    // Each row holds a code, the number of logouts it must cause and whether it reaches the branch
    // that logs the "other" message. 1100 and 1200 do neither, while 1030 and 42 only log.
    struct Case {
        int code;
        int logouts;
        bool other;
    };
    for (const Case& c : {Case{1000, 1, false}, Case{1001, 1, false}, Case{9002, 1, false}, Case{1100, 0, false},
                          Case{1200, 0, false}, Case{1030, 0, true}, Case{42, 0, true}}) {
        SCOPED_TRACE(c.code);
        Start();
        // The code is queued before TapCheck so that the check started there ends with it instead
        // of passing.
        sim->QueueComplianceCode(c.code);
        Texts f;
        tap->TapCheck(f.Fun(), false);
        Settle();
        EXPECT_THAT(f.got, IsEmpty());
        EXPECT_FALSE(tap->hasCheckedCompliance);
        EXPECT_EQ(sim->logouts(), c.logouts);
        EXPECT_TRUE(Logged("code [" + std::to_string(c.code) + "]"));
        EXPECT_EQ(Logged("其他可选回调"), c.other);
        EXPECT_TRUE(Kind("set_user").empty());
        engine::Object::Destroy(object);
        // Start does not empty the log, so without this a message from an earlier case could
        // satisfy or spoil a later one.
        log.clear();
    }
}

// The flag depends on the pass alone, but logging the user in also needs a waiting function.
// Without one, no set_user record is written.
TEST_F(TapMgrTest, APassWithoutAFunctionMarksTheCheckOnly) {
    Start();
    tap->MainStartCheckCompliance();
    Settle();
    EXPECT_TRUE(tap->hasCheckedCompliance);
    EXPECT_TRUE(Kind("set_user").empty());
}

TEST_F(TapMgrTest, EventNamesAndPropertiesFollowThePlatform) {
    using P = engine::RuntimePlatform;
    struct Case {
        P platform;
        std::vector<std::pair<std::string, nlohmann::json>> events;
    };
    // Names and property keys are compared literally, so any change in spelling shows up here. An
    // empty list means that both calls must record nothing on that platform.
    const std::vector<Case> cases = {
        {P::Android,
         {{"#userLevelUp_7", {{"userLevelUp", "success"}}},
          {"#AndroidUserCustomPayment_pay1", {{"AndrodUserCustomPayment", "success"}}}}},
        {P::IPhonePlayer,
         {{"#IosUserLevelUp_7", {{"userLevelUp", "success"}}},
          {"#IosUserCustomPayment_pay1", {{"IosUserCustomPayment", "success"}}}}},
        {P::WindowsPlayer, {}},
        {P::WindowsEditor, {}},
        {P::LinuxPlayer, {}},
        {P::LinuxEditor, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::PlatformName(c.platform));
        Start(c.platform);
        tap->SetUserCustomEvent("7");
        tap->SetUserCustomPayment("pay1");
        // The records are read straight after the calls, without Settle, so both events have to be
        // recorded synchronously.
        auto events = Kind("event");
        ASSERT_EQ(events.size(), c.events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i]["name"], c.events[i].first);
            EXPECT_EQ(events[i]["properties"], c.events[i].second);
            // The same index fits both lists because these two events are the only properties sent
            // since Start.
            EXPECT_EQ(sim->propertiesTexts().at(i), c.events[i].second.dump(2));
        }
        // The object is destroyed while its engine still exists, then the workers finish, then the
        // engine goes. The next Start finds eng empty and skips its own teardown.
        engine::Object::Destroy(object);
        sim->WaitForWorkers();
        eng.reset();
    }
}

TEST_F(TapMgrTest, DestroyClearsTheUserAndLeavesCompliance) {
    Start();
    engine::Object::Destroy(object);
    EXPECT_EQ(Kind("clear_user").size(), 1u);
    EXPECT_EQ(sim->complianceExits(), 1);
    // The fixture's tap still holds the component, so the instance is cleared by the destruction
    // itself and not by the last reference going away.
    EXPECT_FALSE(TapMgr::instance);
}

TEST_F(TapMgrTest, AResultOnAnotherThreadIsHandledOnTheMainThread) {
    engine::publisher::PublisherSimulationConfig c;
    // The result is now produced on a worker. Settle waits for that worker, and a later frame
    // calls the function, so the recorded thread must be the test's own.
    c.complianceOnWorker = true;
    Start(engine::RuntimePlatform::Android, c);
    Texts f;
    tap->TapCheck(f.Fun(), false);
    Settle();
    EXPECT_THAT(f.got, ElementsAre("Success"));
    EXPECT_THAT(f.threads, ElementsAre(std::this_thread::get_id()));
    EXPECT_TRUE(tap->hasCheckedCompliance);
}

TEST_F(TapMgrTest, APlatformFailureInsideTapCheckIsLoggedNotThrown) {
    Start();
    // This replaces the simulation that Start initialised, so TapCheck reaches a platform that has
    // had no Init. sim is updated too, because the fixture's destructor waits on it.
    PublisherSimulation::Install(std::make_shared<PublisherSimulation>());  // not initialised
    sim = PublisherSimulation::Current();
    Texts f;
    EXPECT_NO_THROW(tap->TapCheck(f.Fun(), false));
    EXPECT_THAT(f.got, IsEmpty());
    EXPECT_TRUE(Logged("compliance check started before Init"));
}

TEST_F(TapMgrTest, TheClientTokenNeverReachesTheLogOrTheAnalyticsFile) {
    Start();
    Texts f;
    tap->TapCheck(f.Fun(), false);
    tap->SetUserCustomEvent("1");
    Settle();
    // Destroying the object before the file is read brings the records written at shutdown into
    // the search.
    engine::Object::Destroy(object);
    for (auto& line : log) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    std::ifstream in(sim->analyticsPath());
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // A missing or empty file would pass the search below without proving anything.
    EXPECT_FALSE(all.empty());
    EXPECT_EQ(all.find(kToken), std::string::npos);
}
