// The local publisher platform: scripted compliance answers, analytics lines, the secret token.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/publisher/ComplianceCode.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/publisher/PublisherSimulation.h"
#include "tests/support/TempDir.h"

using namespace engine::publisher;
using testing::ElementsAre;

namespace {

// Puts a simulated publisher platform behind the public SDK calls and checks what the host
// receives and what is written to disk. Use installs the simulation, InitWithCompliance starts the
// SDK with the compliance module, and the calls on Compliance, Analytics and Login then end up in
// that simulation. The order matters, as Startup throws before Init or without the module.
// Compliance answers fall due after a number of frames, which Frames supplies by moving the clock,
// stepping the engine and waiting for the workers. The analytics file lands in the temporary
// folder that the engine is given as its data path.
class PublisherSimulationTest : public ::testing::Test {
protected:
    PublisherSimulationTest() {
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.persistentDataPath = dir.str();
        eng = std::make_unique<engine::Engine>(o);
    }
    // Workers finish first, since their callbacks may still use objects of the running test. The
    // installed simulation is shared by the process, so it is cleared for the next test. The
    // pointer is null if the test never called Use.
    ~PublisherSimulationTest() override {
        if (sim) sim->WaitForWorkers();
        eng.reset();
        PublisherSimulation::Install(nullptr);
    }
    void Use(PublisherSimulationConfig c = {}) {
        // The fixture keeps its own share of the simulation, so a test can question it directly
        // while the SDK uses the installed one.
        sim = std::make_shared<PublisherSimulation>(std::move(c));
        PublisherSimulation::Install(sim);
    }
    void InitWithCompliance(const std::string& token = "") {
        CoreOptions core;
        core.clientId = "abcdefghijklmnopqr";
        core.clientToken = token;
        PublisherSdk::Init(core, {std::make_shared<ComplianceOptions>(false, true)});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.0 / 60);
            eng->Step();
            // Waiting after each step means that an answer given on a worker has arrived before
            // the test looks at the result, so the checks do not depend on thread timing.
            sim->WaitForWorkers();
        }
    }
    // Each line is parsed as a document of its own, so a record spread over two lines would throw
    // here. If the file does not exist, the stream reads nothing and the list is empty.
    std::vector<nlohmann::json> FileLines() const {
        std::ifstream in(dir / PublisherSimulation::kDefaultAnalyticsFile);
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    testing_support::TempDir dir;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<PublisherSimulation> sim;
};

}  // namespace

TEST_F(PublisherSimulationTest, ComplianceAnswersFollowTheScriptThenPass) {
    PublisherSimulationConfig c;
    // Two scripted codes serve three starts. The third start finds the script used up and gets
    // kPassed.
    c.complianceCodes = {ComplianceCode::kAgeLimit, ComplianceCode::kRealNameStop};
    c.complianceFrames = 2;
    Use(c);
    InitWithCompliance();
    std::vector<int> codes;
    Compliance::RegisterCallback([&](int code, const std::string& message) {
        codes.push_back(code);
        EXPECT_EQ(message, PublisherSimulation::MessageFor(code));
    });
    // Started between frames, an answer two frames later comes at the third step.
    for (int i = 0; i < 3; ++i) {
        Compliance::Startup("player-" + std::to_string(i));
        Frames(2);
        // Answers from earlier rounds stay in the list, so in round i it must still hold i entries
        // after two frames and one more after the third.
        EXPECT_EQ(codes.size(), static_cast<size_t>(i)) << "answered too early";
        Frames(1);
        EXPECT_EQ(codes.size(), static_cast<size_t>(i + 1));
    }
    EXPECT_THAT(codes, ElementsAre(ComplianceCode::kAgeLimit, ComplianceCode::kRealNameStop, ComplianceCode::kPassed));
    // The simulation keeps the user names in the order in which Startup was called.
    EXPECT_THAT(sim->complianceStarts(), ElementsAre("player-0", "player-1", "player-2"));
}

TEST_F(PublisherSimulationTest, ComplianceCanAnswerOnAWorkerThread) {
    PublisherSimulationConfig c;
    c.complianceOnWorker = true;
    Use(c);
    InitWithCompliance();
    std::thread::id answeredOn;
    // The variable is written on the worker and read by the test. That is sound because Frames
    // waits for the workers before it returns.
    Compliance::RegisterCallback([&](int, const std::string&) { answeredOn = std::this_thread::get_id(); });
    Compliance::Startup("p");
    Frames(3);
    // A default thread id equals no running thread, so this check fails if the callback never ran.
    // Without it the next check would pass even when no answer came.
    EXPECT_NE(answeredOn, std::thread::id{});
    EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST_F(PublisherSimulationTest, ComplianceBeforeInitOrWithoutTheModuleIsAnError) {
    Use();
    EXPECT_THROW(Compliance::Startup("p"), std::logic_error);
    // Init now succeeds but gets an empty module list, so the second throw is due to the absent
    // compliance module and not to a missing Init.
    PublisherSdk::Init(CoreOptions{}, {});
    EXPECT_THROW(Compliance::Startup("p"), std::logic_error);
}

TEST_F(PublisherSimulationTest, AnalyticsAndLogoutsAreAppendedAsJsonLinesWithoutTheToken) {
    Use();
    InitWithCompliance("TOKEN-0123456789abcdefghijklmnopqrstuvwxyz");
    // Properties go in as JSON text but are stored as an object, which is why the checks below can
    // index into them.
    Analytics::SetUser("dev", R"({"user_login": "success"})");
    Analytics::LogEvent("#userLevelUp_3", R"({"userLevelUp": "success"})");
    Analytics::ClearUser();
    Login::Logout();
    auto lines = FileLines();
    // One line comes from Init and one from each of the four calls that follow it.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["kind"], "init");
    EXPECT_EQ(lines[0]["clientId"], "abcdefghijklmnopqr");
    // The record states only that a token was given.
    EXPECT_EQ(lines[0]["hasClientToken"], true);
    EXPECT_EQ(lines[1]["kind"], "set_user");
    EXPECT_EQ(lines[1]["user"], "dev");
    EXPECT_EQ(lines[1]["properties"]["user_login"], "success");
    EXPECT_EQ(lines[2]["kind"], "event");
    EXPECT_EQ(lines[2]["name"], "#userLevelUp_3");
    // Comparing the whole object also rules out extra properties, which a check of a single key
    // would miss.
    EXPECT_EQ(lines[2]["properties"], nlohmann::json({{"userLevelUp", "success"}}));
    EXPECT_EQ(lines[3]["kind"], "clear_user");
    EXPECT_EQ(lines[4]["kind"], "logout");
    EXPECT_EQ(sim->logouts(), 1);
    // The records kept in memory match the number of lines in the file.
    EXPECT_EQ(sim->records().size(), 5u);
    std::ifstream in(dir / PublisherSimulation::kDefaultAnalyticsFile);
    // The file is searched as raw text, so the token would be found under any key. Looking for its
    // first part alone also catches a shortened copy.
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.find("TOKEN-0123456789"), std::string::npos);
}
