// The local ad platform: timing, refusals, cache signals, threads, disposal and figures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ads/FullScreenVideoAd.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/engine/Engine.h"
#include "tests/support/TempDir.h"

using namespace engine::ads;
using testing::ElementsAre;

namespace {

// Writes down every call with the frame it came in and its thread.
struct Journal {
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    engine::Engine* eng = nullptr;
    // Taken when the journal is constructed, so a journal must be created on the thread that steps
    // the engine, as the fixture's member is.
    std::thread::id main = std::this_thread::get_id();
    // Calls on the main thread carry the frame; a worker must not read the frame counter.
    void Note(const std::string& c) {
        const bool onMain = std::this_thread::get_id() == main;
        // Frame 3 gives "3:loaded"; the same call on a worker gives "w:loaded". No lock guards the
        // two vectors, so a test reads them only after Frames has waited for the workers.
        calls.push_back((onMain ? std::to_string(eng->time().frameCount()) : std::string("w")) + ":" + c);
        threads.push_back(std::this_thread::get_id());
    }
};

// One listener serves both kinds of ad: its single OnLoadFailed and plain OnCached answer for
// either base, while the overloads that take an ad are told apart by the pointer type.
class LoadJournal : public RewardedLoadListener, public FullScreenLoadListener {
public:
    explicit LoadJournal(Journal& j) : j_(j) {}
    void OnLoadFailed(int code, const std::string& m) override { j_.Note("failed " + std::to_string(code) + " " + m); }
    // The pointer is stored before the note, and keeping it here lets the test go on using the ad
    // once the callback has returned.
    void OnLoaded(std::shared_ptr<RewardedVideoAd> ad) override { rewarded = ad, j_.Note("loaded"); }
    void OnCached() override { j_.Note("cached"); }
    void OnCached(std::shared_ptr<RewardedVideoAd>) override { j_.Note("cached ad"); }
    void OnLoaded(std::shared_ptr<FullScreenVideoAd> ad) override { full = ad, j_.Note("loaded"); }
    void OnCached(std::shared_ptr<FullScreenVideoAd>) override { j_.Note("cached ad"); }
    std::shared_ptr<RewardedVideoAd> rewarded;
    std::shared_ptr<FullScreenVideoAd> full;

private:
    Journal& j_;
};

class ShowJournal : public RewardedInteractionListener {
public:
    explicit ShowJournal(Journal& j) : j_(j) {}
    void OnShown() override { j_.Note("shown"); }
    void OnBarClicked() override { j_.Note("bar"); }
    void OnClosed() override { j_.Note("closed"); }
    void OnSkipped() override { j_.Note("skipped"); }
    void OnCompleted() override { j_.Note("completed"); }
    void OnVideoError() override { j_.Note("error"); }
    // The unnamed int is left out of the note, so a change in that argument would pass unnoticed;
    // a valid reward from Slot() reads "reward valid gems 5".
    void OnRewardArrived(bool valid, int, const RewardExtra& e) override {
        j_.Note(std::string("reward ") + (valid ? "valid " : "invalid ") + e.rewardName + " " +
                std::to_string(e.rewardAmount));
    }

private:
    Journal& j_;
};

class AdSimulationTest : public ::testing::Test {
protected:
    // The clock goes into the options before the engine is built, so time moves only when Frames
    // advances it. The journal gets its engine pointer here because Note dereferences it on the
    // main thread.
    AdSimulationTest() {
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.persistentDataPath = dir.str();
        eng = std::make_unique<engine::Engine>(o);
        journal.eng = eng.get();
    }
    ~AdSimulationTest() override {
        // Workers may still be writing to the journal, so they are waited for before anything is
        // torn down. The pointer is null in a test that never called Use.
        if (sim) sim->WaitForWorkers();
        eng.reset();
        // The installed simulation is static state that outlives the fixture, so it is cleared
        // here and not left for the next test.
        AdSimulation::Install(nullptr);
    }
    // May be called repeatedly in one test: the table tests install a new simulation for each row
    // while the engine and journal carry on. Pass init as false when the test makes its own
    // AdSdk::Init call or wants none.
    void Use(AdSimulationConfig c = {}, bool init = true) {
        sim = std::make_shared<AdSimulation>(std::move(c));
        AdSimulation::Install(sim);
        if (!init) return;
        AdConfig config;
        config.appId = "1234567";
        AdSdk::Init(config);
    }
    // Needs Use first, since it dereferences sim. Waiting after every step means a worker call
    // started in one frame is in the journal before the next frame begins and before the test
    // checks anything.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.0 / 60);
            eng->Step();
            sim->WaitForWorkers();
        }
    }
    AdSlot Slot(const std::string& id = "100") {
        AdSlot s;
        s.placementId = id;
        s.rewardName = "gems";
        s.rewardAmount = 5;
        return s;
    }

    testing_support::TempDir dir;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<AdSimulation> sim;
    Journal journal;
};

}  // namespace

TEST_F(AdSimulationTest, DefaultLoadFillsAfterThreeFramesThenCachesBothWays) {
    Use();
    auto l = std::make_shared<LoadJournal>(journal);
    AdSdk::CreateAdLoader()->LoadRewardedVideo(Slot(), l, true);
    Frames(6);
    // The load is asked for at frame 0, so the default plan answers at 0 + 3 = 3 and signals the
    // cache one frame later, first without the ad and then with it.
    EXPECT_THAT(journal.calls, ElementsAre("3:loaded", "4:cached", "4:cached ad"));
    ASSERT_TRUE(l->rewarded);
    EXPECT_EQ(l->rewarded->slot().placementId, "100");
}

TEST_F(AdSimulationTest, RefusedAndUnfilledLoadsFailWithTheirCodes) {
    struct Case {
        const char* name;
        bool init;
        std::string appId;
        std::string placement;
        bool fills;
        int code;
    };
    // Each row spoils one condition and leaves the others good, so the code can only come from
    // that condition. The last row sets no error code, which makes 20001 the default plan's own.
    for (const Case& c : {Case{"not initialised", false, "", "100", true, AdSimulation::kNotInitialised},
                          Case{"bad app id", true, "12ab", "100", true, AdSimulation::kInitFailed},
                          Case{"empty placement", true, "1234567", "", true, AdSimulation::kEmptyPlacement},
                          Case{"no fill", true, "1234567", "100", false, 20001}}) {
        SCOPED_TRACE(c.name);
        AdSimulationConfig config;
        config.defaults.fills = c.fills;
        config.defaults.loadFrames = 1;
        Use(config, false);
        if (c.init) {
            AdConfig ac;
            ac.appId = c.appId;
            AdSdk::Init(ac);
        }
        // The journal is shared by all rows, so the previous row's failure has to go before the
        // count below.
        journal.calls.clear();
        AdSdk::CreateAdLoader()->LoadFullScreenVideo(Slot(c.placement), std::make_shared<LoadJournal>(journal), true);
        // The plan answers after one frame; the two further frames would expose a second call for
        // the same load.
        Frames(3);
        ASSERT_EQ(journal.calls.size(), 1u);
        // A substring is enough here because the frame prefix differs by row: the engine's counter
        // is not reset, so the first row starts at frame 0 and the second at frame 3.
        EXPECT_NE(journal.calls[0].find("failed " + std::to_string(c.code)), std::string::npos) << journal.calls[0];
    }
}

TEST_F(AdSimulationTest, StartReportsItsResultAFrameLater) {
    struct Case {
        const char* mediationJson;
        bool startSucceeds;
        bool ok;
    };
    // The second row has JSON that parses but is not an object; the third has a good configuration
    // and a simulation told to fail. Both must report false.
    for (const Case& c : {Case{R"({"cypher":2,"message":""})", true, true}, Case{"[]", true, false},
                          Case{R"({"cypher":2,"message":""})", false, false}}) {
        SCOPED_TRACE(c.mediationJson);
        AdSimulationConfig sc;
        sc.startSucceeds = c.startSucceeds;
        Use(sc, false);
        AdConfig ac;
        ac.appId = "1234567";
        ac.useMediation = true;
        ac.mediation.localConfigJson = c.mediationJson;
        AdSdk::Init(ac);
        std::vector<bool> results;
        AdSdk::Start([&](bool ok, const std::string&) { results.push_back(ok); });
        // The callback must not run inside Start itself, so nothing is recorded until a frame has
        // been stepped.
        EXPECT_TRUE(results.empty());
        Frames(2);
        EXPECT_THAT(results, ElementsAre(c.ok));
        EXPECT_EQ(AdSdk::IsReady(), c.ok);
    }
}

TEST_F(AdSimulationTest, QueuedPlansAnswerLoadsInOrderBeforeThePlacementsPlan) {
    AdSimulationConfig c;
    // One frame to load and no cache signal leave exactly one journal entry for each load.
    c.defaults.loadFrames = 1;
    c.defaults.cached = CacheSignal::None;
    Use(c);
    // Copied from the defaults so that the scripted failure keeps the one-frame timing and differs
    // only in its outcome.
    LoadPlan fail = c.defaults;
    fail.fills = false;
    fail.errorCode = 9;
    fail.errorMessage = "scripted";
    sim->QueueLoad("100", fail);
    auto loader = AdSdk::CreateAdLoader();
    auto l = std::make_shared<LoadJournal>(journal);
    loader->LoadRewardedVideo(Slot(), l, true);
    loader->LoadRewardedVideo(Slot(), l, true);
    Frames(2);
    // The first load uses up the queued plan and the second falls back to the defaults. Both were
    // asked for at frame 0, so both answer in frame 1, in the order of the requests.
    EXPECT_THAT(journal.calls, ElementsAre("1:failed 9 scripted", "1:loaded"));
}

TEST_F(AdSimulationTest, ShownAdPlaysRewardsAndClosesAndReportsItsFigures) {
    Use();
    auto l = std::make_shared<LoadJournal>(journal);
    AdSdk::CreateAdLoader()->LoadRewardedVideo(Slot(), l, true);
    // Five frames take the load past its last signal at frame 4, so clearing the journal
    // afterwards leaves only the calls of the show.
    Frames(5);
    ASSERT_TRUE(l->rewarded);
    EXPECT_FALSE(l->rewarded->GetMediationFigures().shown);  // not shown yet
    journal.calls.clear();
    l->rewarded->SetInteractionListener(std::make_shared<ShowJournal>(journal), true);
    l->rewarded->Show();
    l->rewarded->Show();  // a second show of a playing ad does nothing
    Frames(6);
    // Show is called after frame 5, so the ad appears at 6 and ends three frames later. The three
    // closing calls share frame 9, and their order is part of what is checked.
    EXPECT_THAT(journal.calls, ElementsAre("6:shown", "9:completed", "9:reward valid gems 5", "9:closed"));
    EXPECT_EQ(sim->showCount(), 1);
    auto figures = l->rewarded->GetMediationFigures();
    ASSERT_TRUE(figures.shown);
    EXPECT_EQ(figures.shown->slotId, "100");
    EXPECT_EQ(figures.loadInfos.size(), 1u);
}

TEST_F(AdSimulationTest, DisposingAPlayingAdDropsItsRemainingCalls) {
    Use();
    auto l = std::make_shared<LoadJournal>(journal);
    AdSdk::CreateAdLoader()->LoadRewardedVideo(Slot(), l, true);
    Frames(5);
    journal.calls.clear();
    l->rewarded->SetInteractionListener(std::make_shared<ShowJournal>(journal), true);
    l->rewarded->Show();
    // Stops at frame 7, after the ad has appeared at 6 and before it would complete at 9.
    Frames(2);
    l->rewarded->Dispose();
    // Runs on to frame 13, well past 9, so a call that survived Dispose would show up in the
    // journal.
    Frames(6);
    EXPECT_THAT(journal.calls, ElementsAre("6:shown"));
    EXPECT_EQ(sim->disposeCount(), 1);
}

TEST_F(AdSimulationTest, CallsComeOnAWorkerWhenPlannedOrWhenTheMainThreadWasNotAsked) {
    struct Case {
        const char* name;
        DeliveryThread thread;
        bool askMain;
        bool onMain;
    };
    // The last row asks for the main thread and still expects a worker: a plan that names a thread
    // wins over the caller's wish.
    for (const Case& c : {Case{"as asked, main", DeliveryThread::AsAsked, true, true},
                          Case{"as asked, not main", DeliveryThread::AsAsked, false, false},
                          Case{"worker", DeliveryThread::Worker, true, false}}) {
        SCOPED_TRACE(c.name);
        AdSimulationConfig config;
        config.defaults.thread = c.thread;
        Use(config);
        journal.calls.clear();
        journal.threads.clear();
        AdSdk::CreateAdLoader()->LoadRewardedVideo(Slot(), std::make_shared<LoadJournal>(journal), c.askMain);
        Frames(6);
        // Three calls are expected: loaded and the two cache signals. Without this check an empty
        // list would pass the loop below.
        ASSERT_EQ(journal.threads.size(), 3u);
        for (auto id : journal.threads) EXPECT_EQ(id == std::this_thread::get_id(), c.onMain);
    }
}
