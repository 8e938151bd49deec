// The network components against real servers on loopback: nginx over https with
// certificates from a test CA (trusted through the extra CA setting) or from a second CA
// nobody trusts, ports with nothing listening, and a small server for unusual Date headers.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/web/WebBackend.h"
#include "services/net/AppVerionsMgr.h"
#include "services/net/CalendarText.h"
#include "services/net/NetTimersMgr.h"
#include "services/net/ServerMgr.h"
#include "tests/services/net/DateHeaderServer.h"
#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificates.h"

using corvane::services::ServicesConfig;
using services_test::DateHeaderServer;
using testing_support::Nginx;
using testing_support::TempDir;

namespace {

// Nothing in these tests is started on the port, so a connection to it is expected to be refused.
std::string RefusedUrl() { return "https://127.0.0.1:" + std::to_string(Nginx::FreePort()) + "/"; }

// The certificates, web root and two nginx servers are shared by the whole suite because they are
// slow to make and the tests do not change them. The engine and scene object are new for each
// test.
class NetServicesIntegration : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        certs_ = new TempDir;
        root_ = new TempDir;
        // The certificate files must exist before the servers below are given their paths. A
        // failed assertion leaves this function at once, with the server pointers still null.
        ASSERT_TRUE(testing_support::MakeCaAndServer(*certs_, "trusted"));
        ASSERT_TRUE(testing_support::MakeCaAndServer(*certs_, "untrusted"));
        root_->Write("index.html", "home");
        root_->Write("app-version/android.txt", "Android notice");
        root_->Write("app-version/ios.txt", "iOS notice");
        // Both servers serve the same root and differ in their certificate alone, so a different
        // outcome between them comes from verification.
        trusted_ = new Nginx({root_->str(), *certs_ / "trusted.pem", *certs_ / "trusted.key", {}, {}});
        untrusted_ = new Nginx({root_->str(), *certs_ / "untrusted.pem", *certs_ / "untrusted.key", {}, {}});
    }
    static void TearDownTestSuite() {
        // The servers stop before the directories holding their pages and keys are removed. After
        // a setup that ended early some pointers are null, and deleting those does nothing.
        delete trusted_;
        delete untrusted_;
        delete root_;
        delete certs_;
    }

    // The CA of the first server is the extra one trusted here. Offset 0 makes local dates equal
    // universal dates, and the 5 second request timeout fits well inside the 15 second limit of
    // StepUntil.
    ServicesConfig Config() const {
        ServicesConfig c;
        c.extraCaFile = *certs_ / "trusted-ca.pem";
        c.utcOffsetMinutes = 0;
        c.requestTimeoutSeconds = 5;
        return c;
    }

    // Steps frames until `done`, waiting for the component's backend between frames.
    bool StepUntil(corvane::services::ServicesWeb& web, const std::function<bool()>& done) {
        // The limit uses real time because the network does. The engine's manual clock is never
        // advanced here and could not end the loop.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            engine::web::WebBackend& backend = web.backend();
            // The count is read before the step, so a result posted while the step runs already
            // counts as new and the wait below need not sleep through it. The wait is capped at
            // 100 ms so that the deadline is checked again.
            uint64_t seen = backend.postedCount();
            engine_.Step();
            if (done()) break;
            if (std::chrono::steady_clock::now() > deadline) return false;
            backend.WaitForPostAfter(seen, std::chrono::milliseconds(100));
        }
        return true;
    }

    // Asks for the time from these sources and waits for the answer.
    std::optional<std::string> TimeFrom(std::vector<std::string> sources) {
        auto config = Config();
        config.timeSources = std::move(sources);
        // Each call adds a fresh component, so its failure count and pending function start clean
        // even when one test calls this several times.
        auto mgr = object_->AddComponent<NetTimersMgr>(config);
        std::optional<std::string> got;
        mgr->StartGetTimers([&](const std::string& t) { got = t; });
        // The function given above writes to a local variable, so the frames have to be stepped
        // here, before this method returns.
        EXPECT_TRUE(StepUntil(mgr->web(), [&] { return got.has_value(); })) << "no answer";
        return got;
    }

    static std::string TodayUtc() {
        // CalendarTime counts seconds from its own starting point, while std::time counts from
        // 1970. Adding kUnixEpochSeconds converts one count to the other.
        auto now = corvane::services::CalendarTime::FromTotalSeconds(std::time(nullptr) +
                                                                     corvane::services::kUnixEpochSeconds);
        return corvane::services::FormatDateTime(now, "yyyy/M/d");
    }

    static TempDir* certs_;
    static TempDir* root_;
    static Nginx* trusted_;
    static Nginx* untrusted_;
    // The engine is declared before the object, so it is created first and destroyed last, and the
    // object never outlives it.
    engine::Engine engine_{engine::EngineOptions{.clock = std::make_shared<engine::ManualClock>()}};
    std::shared_ptr<engine::SceneObject> object_ = engine::SceneObject::Create("services");
};

TempDir* NetServicesIntegration::certs_ = nullptr;
TempDir* NetServicesIntegration::root_ = nullptr;
Nginx* NetServicesIntegration::trusted_ = nullptr;
Nginx* NetServicesIntegration::untrusted_ = nullptr;

TEST_F(NetServicesIntegration, FourSourcesFailingAndOneAnsweringGiveTheDate) {
    // The date is read before the request and again in the check below. If midnight passes in
    // between, either day is accepted.
    std::string before = TodayUtc();
    auto got =
        TimeFrom({RefusedUrl(), RefusedUrl(), untrusted_->baseUrl() + "/", RefusedUrl(), trusted_->baseUrl() + "/"});
    ASSERT_TRUE(got);
    EXPECT_TRUE(*got == before || *got == TodayUtc()) << *got;
}

TEST_F(NetServicesIntegration, FiveSourcesFailingGiveError) {
    // Refused, an untrusted certificate, and a page that does not exist (404).
    auto got = TimeFrom(
        {RefusedUrl(), untrusted_->baseUrl() + "/", trusted_->baseUrl() + "/absent.html", RefusedUrl(), RefusedUrl()});
    // A missing answer fails this too, since an empty optional does not equal "Error".
    EXPECT_EQ(got, "Error");
}

TEST_F(NetServicesIntegration, TwoRequestsInARowCallOnlyTheFirstFunction) {
    auto config = Config();
    // One source answers and one fails, which lets the wait below tell when both are finished.
    config.timeSources = {trusted_->baseUrl() + "/", RefusedUrl()};
    auto mgr = object_->AddComponent<NetTimersMgr>(config);
    std::vector<std::string> first, second;
    mgr->StartGetTimers([&](const std::string& t) { first.push_back(t); });
    mgr->StartGetTimers([&](const std::string& t) { second.push_back(t); });
    // Waiting for the first answer alone would be too early. A failure count of 1 shows the
    // refused source has been handled as well, so nothing from this request is outstanding when
    // second is checked.
    ASSERT_TRUE(StepUntil(mgr->web(), [&] { return !first.empty() && mgr->autoIndexCounts == 1; }));
    EXPECT_EQ(first.size(), 1u);
    EXPECT_NE(first[0], "Error");
    EXPECT_TRUE(second.empty());
}

TEST_F(NetServicesIntegration, UnusualDateHeaders) {
    struct Case {
        const char* name;
        std::optional<std::string> header;
        const char* expected;
    };
    // The second and third cases differ on purpose: a header that is present but unreadable still
    // counts as an answer and gives the minimum date, while an absent one is a failure, and with a
    // single source one failure is enough for "Error".
    const std::vector<Case> cases = {
        // "GMT" dropped, "+0800" read: 01:00 at +8 is 17:00 the day before in universal time.
        {"GMT with a +0 offset", "Tue, 10 Mar 2026 01:00:00 GMT+0800", "2026/3/9"},
        {"unparseable: the minimum date's date", "the tenth of March", "0001/1/1"},
        {"no Date header: a failed source", std::nullopt, "Error"},
    };
    for (const auto& c : cases) {
        // The server lives for one pass of the loop. TimeFrom waits for its answer, so the request
        // is over before the destructor stops the thread.
        DateHeaderServer server(c.header);
        EXPECT_EQ(TimeFrom({server.url()}), c.expected) << c.name;
    }
}

TEST_F(NetServicesIntegration, ServerListFromARefusedOrUntrustedServerGivesMinusOne) {
    struct Case {
        const char* name;
        std::string host;
        const char* errorHas;
    };
    // The last field is a piece of the error text, matched with its case. It proves that each case
    // failed for its own reason and not merely that it failed.
    const std::vector<Case> cases = {
        {"refused", "127.0.0.1:" + std::to_string(Nginx::FreePort()), "connect"},
        {"certificate from an untrusted CA", "127.0.0.1:" + std::to_string(untrusted_->port()), "SSL"},
    };
    for (const auto& c : cases) {
        auto config = Config();
        config.loginHost = c.host;
        config.serverKey = "k";
        auto mgr = object_->AddComponent<ServerMgr>(config);
        std::optional<std::pair<int, std::string>> got;
        mgr->RequestServers({{"uid", "1"}}, "", [&](int code, const std::string& t) { got.emplace(code, t); });
        ASSERT_TRUE(StepUntil(mgr->web(), [&] { return got.has_value(); })) << c.name;
        EXPECT_EQ(got->first, -1) << c.name;
        EXPECT_NE(got->second.find(c.errorHas), std::string::npos) << c.name << ": " << got->second;
        // A failed request must also give the state back as Free, not leave the component looking
        // busy.
        EXPECT_EQ(mgr->serverCodsStates, ServerMgrStates::Free);
    }
}

TEST_F(NetServicesIntegration, VersionNoticeOverVerifiedTls) {
    auto config = Config();
    config.versionNoticeHost = "127.0.0.1:" + std::to_string(trusted_->port());
    auto mgr = object_->AddComponent<AppVerionsMgr>(config);
    engine_.Step();  // first enabled on Android: the Android notice
    std::optional<std::string> got;
    mgr->RequestAppVersion([&](const std::string& t) { got = t; });
    ASSERT_TRUE(StepUntil(mgr->web(), [&] { return got.has_value(); }));
    EXPECT_EQ(got, "Android notice");

    // Without the extra CA the same server is not trusted.
    config.extraCaFile.clear();
    // The new component gets the changed settings. Both servers and the notice file stay as they
    // were, so the missing CA is the one thing that can turn the notice into "Error".
    auto strict = object_->AddComponent<AppVerionsMgr>(config);
    engine_.Step();
    // Without this reset the old notice would satisfy the wait below at once, and the second
    // answer would never be seen.
    got.reset();
    strict->RequestAppVersion([&](const std::string& t) { got = t; });
    ASSERT_TRUE(StepUntil(strict->web(), [&] { return got.has_value(); }));
    EXPECT_EQ(got, "Error");
}

}  // namespace
