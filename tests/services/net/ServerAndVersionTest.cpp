// The server list and the version notice with a web backend the test answers by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/web/FakeWebBackend.h"
#include "services/ciphers/DESEncrypt.h"
#include "services/net/AppVerionsMgr.h"
#include "services/net/ServerMgr.h"

using engine::web::FakeWebBackend;

namespace {

corvane::services::ServicesConfig Config() {
    corvane::services::ServicesConfig c;
    c.loginHost = "login.corvane.test";
    c.serverKey = "shared server key";
    c.versionNoticeHost = "notice.corvane.test";
    c.versionNoticeAndroid = "a.txt";
    c.versionNoticeOther = "o.txt";
    return c;
}

class WithEngine : public ::testing::Test {
protected:
    // Members are built in declaration order, so engine_ exists before fake_ asks it for its main
    // thread. The backend is installed before a test can add a component that sends requests.
    explicit WithEngine(engine::RuntimePlatform platform = engine::RuntimePlatform::Android)
        : engine_(Options(platform)) {
        engine_.SetWebBackend(fake_);
        object_ = engine::SceneObject::Create("services");
    }
    // The instances and the key are static and would carry over into the next test. This body runs
    // before the members are destroyed, so the managers' static references go while the engine
    // still exists.
    ~WithEngine() override {
        ServerMgr::instance.reset();
        AppVerionsMgr::instance.reset();
        DESEncrypt::sKey.clear();
    }
    static engine::EngineOptions Options(engine::RuntimePlatform platform) {
        engine::EngineOptions o;
        o.clock = std::make_shared<engine::ManualClock>();
        o.profile.platform = platform;
        return o;
    }
    engine::Engine engine_;
    std::shared_ptr<FakeWebBackend> fake_ = std::make_shared<FakeWebBackend>(engine_.mainThread());
    std::shared_ptr<engine::SceneObject> object_;
};

using Results = std::vector<std::pair<int, std::string>>;

class ServerList : public WithEngine {
protected:
    ServerList() {
        // The component is added first and then given one frame, so each test in this fixture
        // starts with a manager that has been through its first step.
        mgr_ = object_->AddComponent<ServerMgr>(Config());
        engine_.Step();
    }
    ServerMgr::ResultCall Record() {
        // The function writes into the fixture, so the order and the number of answers can both be
        // checked, not just the last one.
        return [this](int code, const std::string& text) { results_.emplace_back(code, text); };
    }
    std::shared_ptr<ServerMgr> mgr_;
    Results results_;
};

TEST_F(ServerList, PostsTheFormAndDecryptsTheAnswer) {
    EXPECT_EQ(ServerMgr::instance, mgr_);
    EXPECT_EQ(mgr_->serverHosturl, "https://login.corvane.test/Servers/login.php");
    mgr_->RequestServers({{"uid", "42"}, {"ver", "1.0 beta"}}, "unused", Record());
    EXPECT_EQ(mgr_->serverCodsStates, ServerMgrStates::RequestServers);
    const auto& sent = fake_->last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, "https://login.corvane.test/Servers/login.php");
    // Form encoding joins the pairs with "&" and turns a space into "+", so "1.0 beta" is sent as
    // "1.0+beta".
    EXPECT_EQ(sent.body, "uid=42&ver=1.0+beta");

    // The answer has to be encrypted with the same text as Config().serverKey, or the manager
    // could not decrypt it.
    DESEncrypt::sKey = "shared server key";
    std::string encrypted = DESEncrypt::EncryptString("[{\"id\":1,\"name\":\"一区\"}]");
    DESEncrypt::sKey = "something the scripts set";  // the request sets the shared key itself
    // The line break after the encrypted text is not part of it. The expected result has none, so
    // decryption has to cope with trailing white space.
    fake_->Respond(sent, 200, {}, encrypted + "\n");
    engine_.Step();
    EXPECT_EQ(results_, (Results{{0, "[{\"id\":1,\"name\":\"一区\"}]"}}));
    EXPECT_EQ(mgr_->serverCodsStates, ServerMgrStates::Free);
}

TEST_F(ServerList, FailuresGiveMinusOneWithTheErrorText) {
    mgr_->RequestServers({}, "", Record());
    fake_->Fail(fake_->last(), "Failed to connect to login.corvane.test port 443: Connection refused");
    engine_.Step();
    EXPECT_EQ(results_, (Results{{-1, "Failed to connect to login.corvane.test port 443: Connection refused"}}));
    EXPECT_EQ(mgr_->serverCodsStates, ServerMgrStates::Free);

    // An answer that is not the encrypted list: reported, not thrown into the frame loop.
    results_.clear();
    mgr_->RequestServers({}, "", Record());
    // Status 200 means that the request itself succeeded, so this failure comes from the
    // decryption step. Only a fragment of the message is compared, which leaves its other wording
    // free.
    fake_->Respond(fake_->last(), 200, {}, "<html>maintenance</html>");
    engine_.Step();
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_EQ(results_[0].first, -1);
    EXPECT_NE(results_[0].second.find("does not decrypt"), std::string::npos) << results_[0].second;
    EXPECT_EQ(mgr_->serverCodsStates, ServerMgrStates::Free);
}

// The manager keeps one function, not one per request. The second call replaces the first function
// before either request ends, so "one" and "two" both land in results_ and first stays empty.
TEST_F(ServerList, BothPendingRequestsAnswerThroughTheLatestFunction) {
    Results first;
    mgr_->RequestServers({}, "", [&](int c, const std::string& t) { first.emplace_back(c, t); });
    mgr_->RequestServers({}, "", Record());
    ASSERT_EQ(fake_->sentCount(), 2u);
    fake_->Fail(fake_->sent()[0].request, "one");
    fake_->Fail(fake_->sent()[1].request, "two");
    engine_.Step();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(results_, (Results{{-1, "one"}, {-1, "two"}}));
}

// This uses the plain fixture because the host must be cleared before the manager is created. The
// answer arrives inside RequestServers, with no frame run and nothing sent.
TEST_F(WithEngine, ServerListWithoutALoginHostNamesTheSetting) {
    auto config = Config();
    config.loginHost.clear();
    auto mgr = object_->AddComponent<ServerMgr>(config);
    Results results;
    mgr->RequestServers({}, "", [&](int c, const std::string& t) { results.emplace_back(c, t); });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, -1);
    EXPECT_NE(results[0].second.find("net.loginHost"), std::string::npos);
    EXPECT_EQ(fake_->sentCount(), 0u);
}

TEST_F(WithEngine, VersionNoticeOnAndroid) {
    auto mgr = object_->AddComponent<AppVerionsMgr>(Config());
    EXPECT_EQ(mgr->appVersion, "https://notice.corvane.test/app-version/o.txt");  // until first enabled
    engine_.Step();
    EXPECT_EQ(AppVerionsMgr::instance, mgr);
    EXPECT_EQ(mgr->appVersion, "https://notice.corvane.test/app-version/a.txt");

    std::vector<std::string> got;
    mgr->RequestAppVersion([&](const std::string& t) { got.push_back(t); });
    EXPECT_EQ(fake_->last().url, "https://notice.corvane.test/app-version/a.txt");
    // The notice is handed over unchanged, including its final line break.
    fake_->Respond(fake_->last(), 200, {}, "新版本 1.2 已发布\n");
    engine_.Step();
    mgr->RequestAppVersion([&](const std::string& t) { got.push_back(t); });
    // The body of a 404 is dropped. The caller gets the same "Error" as for a failed connection
    // and cannot tell the two apart.
    fake_->Respond(fake_->last(), 404, {}, "not here");
    engine_.Step();
    mgr->RequestAppVersion([&](const std::string& t) { got.push_back(t); });
    fake_->Fail(fake_->last(), "Connection refused");
    engine_.Step();
    EXPECT_EQ(got, (std::vector<std::string>{"新版本 1.2 已发布\n", "Error", "Error"}));
}

class OnIphone : public WithEngine {
protected:
    OnIphone() : WithEngine(engine::RuntimePlatform::IPhonePlayer) {}
};

// The frame that switches Android to a.txt leaves the initial o.txt in place here.
TEST_F(OnIphone, VersionNoticeKeepsTheOtherPlatformsFile) {
    auto mgr = object_->AddComponent<AppVerionsMgr>(Config());
    engine_.Step();
    EXPECT_EQ(mgr->appVersion, "https://notice.corvane.test/app-version/o.txt");
}

}  // namespace
