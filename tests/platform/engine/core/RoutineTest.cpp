/*
 * Runs coroutines owned by a component and checks when each kind of wait ends, and what happens
 * when the owner is destroyed, the routine is stopped or it throws. The routines write straight to
 * the fixture's journal, so its contents show which frame resumed them. StartRoutine runs a
 * routine up to its first wait, and frames carry it on from there.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Routine.h"
#include "tests/platform/engine/core/EngineFixture.h"

using namespace engine;
using namespace testing_support;
using ::testing::ElementsAre;

namespace {

struct Host : Component {};

Routine Inner(Journal& j) {
    j.push_back("inner.1");
    co_await NextFrame{};
    j.push_back("inner.2");
}

Routine Outer(Journal& j) {
    j.push_back("outer.1");
    // Control passes into the inner routine here, and "outer.2" is not reached until that routine
    // has ended.
    co_await Inner(j);
    j.push_back("outer.2");
}

// The coroutine keeps both parameters as references, so the journal and the time object must
// outlive it.
Routine WaitTenth(Journal& j, const Time& t) {
    co_await WaitForSeconds{0.1};
    j.push_back("woke at frame " + std::to_string(t.frameCount()));
}

// As a local of a coroutine it sets the flag when the coroutine's frame is destroyed, even if the
// body never reaches its end.
struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
};

Routine Forever(bool* destroyed, int* steps) {
    Guard g{destroyed};
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}

Routine Throws() {
    // The wait puts the throw into a later frame, outside the StartRoutine call.
    co_await NextFrame{};
    throw std::runtime_error("boom in routine");
}

Routine Phases(Journal& j) {
    co_await WaitForEndOfFrame{};
    j.push_back("end-of-frame");
    co_await WaitForFixedUpdate{};
    j.push_back("fixed");
}

Routine AwaitOp(Journal& j, std::shared_ptr<AsyncOperation> op) {
    co_await op;
    j.push_back("op done");
}

}  // namespace

TEST_F(EngineTest, RoutineFirstStepRunsInsideStartAndNestedRunsToItsEndFirst) {
    auto host = SceneObject::Create("H")->AddComponent<Host>();
    auto h = host->StartRoutine(Outer(journal));
    EXPECT_THAT(Take(), ElementsAre("outer.1", "inner.1"));
    EXPECT_TRUE(h.IsRunning());
    // One frame finishes both: the outer routine goes on in the same frame in which the inner one
    // ends.
    Frame();
    EXPECT_THAT(Take(), ElementsAre("inner.2", "outer.2"));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(eng->routines().Count(), 0u);
}

TEST_F(EngineTest, GameTimeWaitEndsOnTheRightFrame) {
    auto host = SceneObject::Create("H")->AddComponent<Host>();
    Frame();  // frame 0 done; waits start during frame 1's count
    host->StartRoutine(WaitTenth(journal, eng->time()));
    // 0.1 s at 60 frames per second: six frames later, not five.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(journal.empty());
    Frame();
    // The count goes up after a frame has run, so the seventh frame, counting from 0, reads 6.
    EXPECT_THAT(Take(), ElementsAre("woke at frame 6"));

    // Game time follows the time scale: at half speed the same wait takes twelve frames.
    eng->time().SetTimeScale(0.5);
    host->StartRoutine(WaitTenth(journal, eng->time()));
    for (int i = 0; i < 11; ++i) Frame();
    EXPECT_TRUE(journal.empty());
    // Twelve frames of 1/60 s at half speed make 0.1 s of game time.
    Frame();
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(EngineTest, DestroyedOwnerStopsItsRoutines) {
    auto obj = SceneObject::Create("H");
    auto host = obj->AddComponent<Host>();
    bool destroyed = false;
    int steps = 0;
    host->StartRoutine(Forever(&destroyed, &steps));
    Frame();
    Frame();
    // One step inside StartRoutine and one in each of the two frames.
    EXPECT_EQ(steps, 3);
    Object::Destroy(obj);
    EXPECT_TRUE(destroyed);  // the coroutine frame is gone, locals destroyed
    Frame();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(eng->routines().Count(), 0u);

    auto other = SceneObject::Create("G")->AddComponent<Host>();
    // Cleared again so that the check after StopRoutine cannot pass on the earlier destruction.
    destroyed = false;
    auto h = other->StartRoutine(Forever(&destroyed, &steps));
    other->StopRoutine(h);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(EngineTest, EndOfFrameFixedStepAndOperationWaits) {
    auto host = SceneObject::Create("H")->AddComponent<Host>();
    host->StartRoutine(Phases(journal));
    eng->Step();  // no time passed: no fixed step this frame
    EXPECT_THAT(Take(), ElementsAre("end-of-frame"));
    Frame(0.01);
    EXPECT_TRUE(journal.empty());
    Frame(0.01);  // 0.02 s of game time: the first fixed step
    EXPECT_THAT(Take(), ElementsAre("fixed"));

    auto op = std::make_shared<AsyncOperation>();
    host->StartRoutine(AwaitOp(journal, op));
    Frame();
    EXPECT_TRUE(journal.empty());
    // Post only queues the call, so the operation is still open on the next line. The following
    // frame runs it and resumes the waiting routine within that same frame.
    eng->mainThread().Post([op] { op->Complete(); });  // a backend finishing on another thread
    EXPECT_FALSE(op->isDone());
    Frame();
    EXPECT_THAT(Take(), ElementsAre("op done"));
}

TEST_F(EngineTest, RoutineExceptionIsLoggedAsException) {
    std::vector<std::pair<std::string, LogType>> logged;
    eng->log().messageReceived.AddListener([&](const std::string& t, const std::string&, LogType k) {
        logged.push_back({t, k});
    });
    auto host = SceneObject::Create("H")->AddComponent<Host>();
    host->StartRoutine(Throws());
    // The exception does not leave the frame: it is logged once with just its own text, and the
    // routine is dropped.
    Frame();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, "boom in routine");
    EXPECT_EQ(logged[0].second, LogType::Exception);
    EXPECT_EQ(eng->routines().Count(), 0u);
}
