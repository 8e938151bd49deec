/*
 * Drives sequences of tweens frame by frame on a manual clock and checks both where the targets
 * are and in which frame the callbacks ran. A test builds a sequence first, then advances it with
 * Run, which numbers the frames that Calls writes into its log. At 60 frames a second a time in
 * seconds times 60 gives the expected frame, so 0.75 s is frame 45. Building has to be finished
 * before the first frame, since a started sequence refuses new parts.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween/TweenManager.h"
#include "tests/platform/tween/TweenFixture.h"

using namespace engine;
using namespace engine::tween;
using testing_support::TweenTest;

namespace {

// Frame numbers (counted from 1) at which each named callback ran.
struct Calls {
    std::vector<std::string> seen;
    int frame = 0;
    // The returned callback holds a pointer to this object and reads frame when it runs, not when
    // it is made. The Calls object must therefore outlive the tweens that use it.
    std::function<void()> Note(std::string name) {
        return [this, name] { seen.push_back(name + "@" + std::to_string(frame)); };
    }
};

}  // namespace

class SequenceTest : public TweenTest {
protected:
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so a callback in the very first frame is logged as
            // @1.
            ++calls.frame;
            Frames(1);
        }
    }
    Calls calls;
};

TEST_F(SequenceTest, PartsAndCallbacksReachTheirValuesAtTheRightFrames) {
    auto a = SceneObject::Create("A");
    auto s = TweenManager::NewSequence();
    // Append starts a part at the current end, while Join starts it together with the part
    // appended before it. Inserted times count from the sequence's start, and the final
    // PrependInterval moves them as well: 0.25 s becomes 0.75 s and 2 s becomes 2.5 s.
    s->Append(TweenManager::LocalMove(a, {60, 0, 0}, 1))     // 0 .. 1 s
        .Join(TweenManager::Scale(a, {2, 2, 2}, 0.5))        // 0 .. 0.5 s
        .AppendInterval(0.5)                                 // 1 .. 1.5 s
        .AppendCallback(calls.Note("appended"))              // 1.5 s
        .Append(TweenManager::LocalMove(a, {120, 0, 0}, 1))  // 1.5 .. 2.5 s, from where the first ended
        .InsertCallback(0.25, calls.Note("inserted"))
        .Insert(2, TweenManager::Rotate(a, {0, 90, 0}, 0.5))
        .PrependInterval(0.5);  // everything half a second later
    s->OnComplete(calls.Note("complete"));
    EXPECT_EQ(s->duration(), 3.0);
    // Two moves, a scale and a rotation; intervals and callbacks are not counted as parts.
    EXPECT_EQ(s->partCount(), 4u);
    EXPECT_EQ(manager().ActiveCount(), 1u);  // the parts belong to the sequence
    Run(30);
    // Frame 30 is 0.5 s, the end of the prepended interval, so the first move is only now about to
    // begin.
    EXPECT_EQ(a->transform().localPosition.x, 0);
    Run(30);
    // Frame 60 is 1 s: the move is half done at 30, and the half-second scale has just reached its
    // end.
    EXPECT_NEAR(a->transform().localPosition.x, 30, 1e-3);
    EXPECT_EQ(a->transform().localScale.x, 2);
    Run(30);
    EXPECT_EQ(a->transform().localPosition.x, 60);
    Run(60);
    // Frame 150 is 2.5 s, half way through the second move, which runs from 60 to 120 between 2 s
    // and 3 s.
    EXPECT_NEAR(a->transform().localPosition.x, 90, 1e-3);
    Run(29);
    EXPECT_FALSE(s->isComplete());
    Run(1);  // frame 180: 3 s
    EXPECT_TRUE(s->isComplete());
    EXPECT_EQ(a->transform().localPosition, (Vec3{120, 0, 0}));
    EXPECT_EQ(a->transform().localEulerAngles, (Vec3{0, 90, 0}));
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"inserted@45", "appended@120", "complete@180"}));
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(SequenceTest, LoopsReplayThePartsAndTheirCallbacks) {
    struct Case {
        LoopType type;
        std::vector<std::string> seen;
        float midSecondLoop, end;
    };
    const Case cases[] = {
        // Restart: every loop from the start, callbacks at 0 included (loop 2 begins as 1 ends).
        {LoopType::Restart, {"start@1", "end@60", "start@60", "end@120"}, 30, 60},
        // Yoyo: the second loop plays back to the start and passes the callbacks going back.
        {LoopType::Yoyo, {"start@1", "end@60", "start@120"}, 30, 0},
    };
    for (const auto& c : cases) {
        // Empties the log and restarts the frame count, so both cases can use the same frame
        // numbers.
        calls = {};
        auto a = SceneObject::Create("A");
        auto s = TweenManager::NewSequence();
        s->InsertCallback(0, calls.Note("start")).Append(TweenManager::LocalMove(a, {60, 0, 0}, 1));
        s->AppendCallback(calls.Note("end")).SetLoops(2, c.type);
        Run(90);
        // Half way through the second loop both types are at 30, one going out and the other
        // coming back; the end position tells them apart.
        EXPECT_NEAR(a->transform().localPosition.x, c.midSecondLoop, 1e-3);
        Run(30);
        EXPECT_TRUE(s->isComplete());
        EXPECT_EQ(a->transform().localPosition.x, c.end);
        EXPECT_EQ(calls.seen, c.seen);
    }
}

TEST_F(SequenceTest, ALargeFrameRunsThePartsInOrderSoChainedMovesKeepTheirStarts) {
    auto a = SceneObject::Create("A");
    auto s = TweenManager::NewSequence();
    std::vector<float> startsSeen;
    auto second = TweenManager::LocalMove(a, {10, 0, 0}, 1);
    // The relative move adds 10 to wherever the target is when the part starts, so its result
    // depends on the first move having been finished beforehand.
    second->SetRelative().OnStart([&] { startsSeen.push_back(a->transform().localPosition.x); });
    s->Append(TweenManager::LocalMove(a, {5, 0, 0}, 1)).Append(second);
    // The first move is completed at 5, then the second gets the remaining 0.5 s: 5 + 10 * 0.5 =
    // 10. Had the second started before the first was completed, it would have begun at 0.
    Frame(1.5);  // one frame past the first move's end
    EXPECT_EQ(startsSeen, (std::vector<float>{5}));
    EXPECT_NEAR(a->transform().localPosition.x, 10, 1e-3);
    Frame(5);
    EXPECT_EQ(a->transform().localPosition.x, 15);
    EXPECT_TRUE(s->isComplete());
}

TEST_F(SequenceTest, ADestroyedTargetIsSkippedAndTheSequenceCarriesOn) {
    auto a = SceneObject::Create("A");
    auto b = SceneObject::Create("B");
    auto s = TweenManager::NewSequence();
    s->Append(TweenManager::LocalMove(a, {60, 0, 0}, 1)).Join(TweenManager::LocalMove(b, {60, 0, 0}, 1));
    Run(30);
    // Only one of two joined parts loses its target; the other must still reach 60 and the
    // sequence must still complete.
    Object::Destroy(a);
    Run(30);
    EXPECT_TRUE(s->isComplete());
    EXPECT_EQ(b->transform().localPosition.x, 60);
}

TEST_F(SequenceTest, BuildingMistakesAreRefusedNamingTheCause) {
    auto a = SceneObject::Create("A");
    auto s = TweenManager::NewSequence();
    auto endless = TweenManager::LocalMove(a, {1, 0, 0}, 1);
    endless->SetLoops(-1);
    auto taken = TweenManager::LocalMove(a, {1, 0, 0}, 1);
    s->Append(taken);
    auto other = TweenManager::NewSequence();
    struct Case {
        std::function<void()> build;
        std::string cause;
    };
    // The order matters little, as a refused call is expected to throw; taken already belongs to s
    // before the cases run.
    const Case cases[] = {
        {[&] { s->Append(endless); }, "loops endlessly"},
        {[&] { other->Append(taken); }, "already part of a sequence"},
        {[&] { s->Append(s); }, "cannot contain itself"},
        {[&] { s->Append(nullptr); }, "no tween"},
    };
    for (const auto& c : cases) {
        try {
            c.build();
            // Records the failure without throwing, so the remaining cases are still tried.
            ADD_FAILURE() << "accepted: " << c.cause;
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
        }
    }
    Frames(1);
    // Created after the frame that started s and not yet run itself, so the refusal comes from the
    // state of s.
    auto late = TweenManager::LocalMove(a, {1, 0, 0}, 1);
    EXPECT_THROW(s->Append(late), std::logic_error);  // the sequence has started
    Frames(1);
    EXPECT_THROW(other->Append(late), std::logic_error);  // the tween has started
}

TEST_F(SequenceTest, KillCompleteJumpsToTheEndRunningWhatWasLeft) {
    auto a = SceneObject::Create("A");
    auto s = TweenManager::NewSequence();
    s->Append(TweenManager::LocalMove(a, {60, 0, 0}, 1)).AppendCallback(calls.Note("end"));
    s->OnComplete(calls.Note("complete"));
    Run(10);
    // The jump happens inside this call, not in a later frame, so both callbacks are logged with
    // frame 10. The sequence's own callback at the end runs before OnComplete, and further frames
    // add nothing.
    s->Kill(true);
    EXPECT_EQ(a->transform().localPosition.x, 60);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"end@10", "complete@10"}));
    Run(10);
    EXPECT_EQ(calls.seen.size(), 2u);
}

TEST_F(SequenceTest, ASequenceCanBeAPartOfAnotherAndLoopWithIt) {
    auto a = SceneObject::Create("A");
    auto inner = TweenManager::NewSequence();
    inner->Append(TweenManager::LocalMove(a, {30, 0, 0}, 0.5)).AppendCallback(calls.Note("inner"));
    auto outer = TweenManager::NewSequence();
    outer->Append(inner).Append(TweenManager::LocalMove(a, {60, 0, 0}, 0.5)).SetLoops(2, LoopType::Yoyo);
    // Appending inner hands it over to outer, leaving a single tween for the manager to run.
    EXPECT_EQ(manager().ActiveCount(), 1u);
    Run(30);
    EXPECT_EQ(a->transform().localPosition.x, 30);
    Run(30);
    EXPECT_EQ(a->transform().localPosition.x, 60);
    // Frame 105 is 0.75 s into the way back, which puts the play head at 0.25 s. That is the
    // middle of the inner move from 0 to 30, hence 15.
    Run(45);  // going back: through the second move, then a quarter of the way back in the first
    EXPECT_NEAR(a->transform().localPosition.x, 15, 1e-3);
    Run(15);
    EXPECT_TRUE(outer->isComplete());
    EXPECT_EQ(a->transform().localPosition.x, 0);
    // The inner callback sits at 0.5 s and is passed once going out, at frame 30, and once coming
    // back, at 1.5 s or frame 90.
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"inner@30", "inner@90"}));
}

TEST_F(SequenceTest, APartsCallbacksAtItsEdgesRunEachTimeTheOuterPlayHeadPassesThem) {
    auto a = SceneObject::Create("A");
    auto inner = TweenManager::NewSequence();
    inner->InsertCallback(0, calls.Note("start")).Append(TweenManager::LocalMove(a, {10, 0, 0}, 0.25));
    inner->AppendCallback(calls.Note("end"));
    auto outer = TweenManager::NewSequence();
    // Inner fills 0.25 to 0.5 s of the loop, with a gap on both sides. Its edges therefore lie
    // inside the outer loop, and the play head crosses them in mid-loop instead of turning round
    // on them.
    outer->Insert(0.25, inner).AppendInterval(0.25).SetLoops(3, LoopType::Yoyo);  // 0.75 s a loop
    Run(135);
    EXPECT_TRUE(outer->isComplete());
    // Forwards at 0.25 and 0.5 s, backwards at 1.0 and 1.25 s, forwards at 1.75 and 2.0 s.
    EXPECT_EQ(calls.seen,
              (std::vector<std::string>{"start@15", "end@30", "end@60", "start@75", "start@105", "end@120"}));
    // The third loop runs forwards again, so the target finishes at the far end.
    EXPECT_EQ(a->transform().localPosition.x, 10);
}
