// Lockstep between frames and background work: under a manual clock a frame begins only when the
// work begun before it is finished, and results of different work run in the order the work
// began. Real worker threads throughout; a job that blocks until the test lets it go stands for
// work that takes long.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/assets/AsyncBackend.h"
#include "platform/engine/assets/AsyncJob.h"
#include "platform/engine/assets/ManualAsyncBackend.h"

using engine::AsyncBackend;
using engine::AsyncJob;
using engine::AsyncOperation;
using engine::Engine;
using engine::EngineOptions;
using engine::MainThreadQueue;
using engine::ManualAsyncBackend;
using engine::ManualClock;
using engine::ScopedAsyncBackend;
using engine::ThreadAsyncBackend;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

TEST(MainThreadQueueWork, WaitReturnsWhenAnotherThreadFinishesTheWork) {
    MainThreadQueue queue;
    auto work = queue.BeginWork("slow thing");
    EXPECT_EQ(queue.workInFlight(), 1u);
    std::thread worker([w = std::move(work)]() mutable {
        w.Post([] {});
        w.Finish();
    });
    EXPECT_TRUE(queue.WaitForWork(std::chrono::seconds(30)).empty());
    EXPECT_EQ(queue.workInFlight(), 0u);
    worker.join();
    EXPECT_EQ(queue.RunPending(), 1u);
}

TEST(MainThreadQueueWork, WorkThatNeverFinishesIsNamedOnceAndNotWaitedForAgain) {
    MainThreadQueue queue;
    auto stuck = queue.BeginWork("web request GET http://dead/_list");
    {
        auto dropped = queue.BeginWork("dropped job");  // a Work destroyed unfinished finishes
    }
    EXPECT_THAT(queue.WaitForWork(std::chrono::milliseconds(20)), ElementsAre("web request GET http://dead/_list"));
    EXPECT_EQ(queue.workInFlight(), 0u);
    EXPECT_TRUE(queue.WaitForWork(std::chrono::milliseconds(20)).empty());
    stuck.Finish();  // late: harmless
    EXPECT_EQ(queue.workInFlight(), 0u);
}

TEST(MainThreadQueueWork, OrderedRunsPlainPostsFirstThenEachWorkInTheOrderItBegan) {
    for (bool ordered : {false, true}) {
        MainThreadQueue queue;
        queue.SetOrdered(ordered);
        std::vector<std::string> ran;
        auto first = queue.BeginWork("first");
        auto second = queue.BeginWork("second");
        second.Post([&] { ran.push_back("second.a"); });
        queue.Post([&] { ran.push_back("plain.1"); });
        {
            // A plain Post made under a Scope counts as that work's.
            MainThreadQueue::Work::Scope scope(first);
            queue.Post([&] { ran.push_back("first.a"); });
        }
        second.Post([&] { ran.push_back("second.b"); });
        queue.Post([&] { ran.push_back("plain.2"); });
        queue.RunPending();
        if (ordered)
            EXPECT_THAT(ran, ElementsAre("plain.1", "plain.2", "first.a", "second.a", "second.b"));
        else
            EXPECT_THAT(ran, ElementsAre("second.a", "plain.1", "first.a", "second.b", "plain.2"));
    }
}

// A job on the real worker thread that runs only once the test lets it.
struct HeldJob {
    std::promise<void> release;
    std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
    std::shared_ptr<AsyncJob> job;

    void Start(Engine& engine) {
        auto gate = std::make_shared<std::shared_future<void>>(release.get_future().share());
        job = std::make_shared<AsyncJob>("held job", [gate](AsyncJob&) { gate->wait(); });
        AsyncBackend::Start(op, job, nullptr, engine.mainThread());
    }
};

EngineOptions Manual(bool lockstep = true, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    EngineOptions o;
    o.clock = std::make_shared<ManualClock>();
    o.lockstep = lockstep;
    o.lockstepLimit = limit;
    return o;
}

TEST(Lockstep, WorkStartedInAFrameIsSeenAtTheNextFrameEveryTime) {
    ScopedAsyncBackend real(std::make_shared<ThreadAsyncBackend>());
    Engine engine(Manual());
    ASSERT_TRUE(engine.lockstep());
    for (int i = 0; i < 50; ++i) {
        auto op = std::make_shared<AsyncOperation>();
        auto job = std::make_shared<AsyncJob>("bundle load " + std::to_string(i), [](AsyncJob& j) {
            volatile double x = 0;
            for (int k = 0; k < 100000; ++k) x = x + k;
            j.ReportProgress(0.5f);
        });
        AsyncBackend::Start(op, job, nullptr, engine.mainThread());
        engine.Step();
        ASSERT_TRUE(op->isDone()) << "round " << i;
    }
}

TEST(Lockstep, AFrameWaitsForHeldWorkAndGoesOnWithAWarningAfterTheLimit) {
    ScopedAsyncBackend real(std::make_shared<ThreadAsyncBackend>());
    Engine engine(Manual(true, std::chrono::milliseconds(50)));
    std::vector<std::string> warnings;
    engine.log().messageReceived.AddListener([&](const std::string& text, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Warning) warnings.push_back(text);
    });
    HeldJob held;
    held.Start(engine);
    engine.Step();
    EXPECT_FALSE(held.op->isDone());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("held job"));
    EXPECT_THAT(warnings[0], HasSubstr("waited 0.05 s"));
    engine.Step();  // the job was left behind: no second wait, no second warning
    EXPECT_EQ(warnings.size(), 1u);
    held.release.set_value();
    held.job->ExecuteOrWait();  // the worker runs it; this waits for the end
    engine.Step();
    EXPECT_TRUE(held.op->isDone());
}

TEST(Lockstep, OffAndTestDoublesNeverMakeAFrameWait) {
    {
        ScopedAsyncBackend real(std::make_shared<ThreadAsyncBackend>());
        Engine engine(Manual(false));
        EXPECT_FALSE(engine.lockstep());
        HeldJob held;
        held.Start(engine);
        engine.Step();  // returns although the job is held
        EXPECT_FALSE(held.op->isDone());
        held.release.set_value();
    }
    {
        Engine realClock;  // the real clock never waits
        EXPECT_FALSE(realClock.lockstep());
    }
    auto manual = std::make_shared<ManualAsyncBackend>();
    ScopedAsyncBackend scope(manual);
    Engine engine(Manual());
    auto op = std::make_shared<AsyncOperation>();
    AsyncBackend::Start(op, std::make_shared<AsyncJob>("by hand", [](AsyncJob&) {}), nullptr, engine.mainThread());
    EXPECT_EQ(engine.mainThread().workInFlight(), 0u);
    engine.Step();
    EXPECT_FALSE(op->isDone());
    manual->FinishAll();
    engine.Step();
    EXPECT_TRUE(op->isDone());
}

}  // namespace
