/*
 * Checks that shakes stay within their strength, come back exactly to the starting value, and end
 * correctly when killed or when their target is destroyed. The fixture builds its own engine on a
 * manual clock and seeds its random generator, so a run gives the same shake again. Frames
 * advances the clock before stepping the engine, because the step takes its time from that clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/TweenManager.h"

using namespace engine;
using namespace engine::tween;

namespace {

class ShakeTest : public ::testing::Test {
protected:
    ShakeTest() {
        clock = std::make_shared<ManualClock>();
        EngineOptions o;
        o.clock = clock;
        eng = std::make_unique<Engine>(o);
        eng->random().InitState(7);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.0 / 60);
            eng->Step();
        }
    }
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<Engine> eng;
};

// The largest single component rather than the length, since strength is given per axis.
float MaxAbs(const Vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

TEST_F(ShakeTest, PositionAndRotationShakeStayWithinStrengthAndReturnToTheStart) {
    auto cam = SceneObject::Create("Camera");
    cam->transform().localPosition = {1, 2, 3};
    cam->transform().localEulerAngles = {0, 90, 0};
    ShakeOptions o{1.0, {0.5f, 0.5f, 0.5f}, 10, 90, true};
    auto p = TweenManager::ShakePosition(cam, o);
    auto r = TweenManager::ShakeRotation(cam, o);
    EXPECT_EQ(p->points().size(), 10u);
    float moved = 0;
    // Stops one frame short of the full second, so both shakes are still running at each check.
    for (int i = 0; i < 59; ++i) {
        Frames(1);
        Vec3 off = cam->transform().localPosition - Vec3{1, 2, 3};
        EXPECT_LE(MaxAbs(off), 0.5f + 1e-5f);
        moved = std::max(moved, MaxAbs(off));
        EXPECT_LE(MaxAbs(cam->transform().localEulerAngles - Vec3{0, 90, 0}), 0.5f + 1e-5f);
    }
    EXPECT_GT(moved, 0.1f);  // it really shook
    // Fading out: the last shake is smaller than the first.
    EXPECT_LT(MaxAbs(p->points()[8]), MaxAbs(p->points()[0]) + 1e-6f);
    // Two frames pass the end by a full frame, so rounding in the summed sixtieths cannot leave
    // the tweens just short of it.
    Frames(2);
    EXPECT_TRUE(p->isComplete());
    EXPECT_TRUE(r->isComplete());
    // Compared exactly: the shake must leave no remainder behind on its target.
    EXPECT_EQ(cam->transform().localPosition, (Vec3{1, 2, 3}));
    EXPECT_EQ(cam->transform().localEulerAngles, (Vec3{0, 90, 0}));
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(ShakeTest, DestroyedTargetEndsItsTweenAndCompletionRunsOnce) {
    auto a = SceneObject::Create("A");
    auto b = SceneObject::Create("B");
    int done = 0;
    auto ta = TweenManager::ShakePosition(a, {});
    auto tb = TweenManager::ShakePosition(b, {});
    tb->OnComplete([&] { ++done; });
    Frames(3);
    Object::Destroy(a);
    Frames(1);
    EXPECT_TRUE(ta->isKilled());
    // Kill(true) completes the tween, and the second call finds it already ended, so the callback
    // counts once. A shake's end is its start, which is why b is back at zero.
    tb->Kill(true);
    tb->Kill(true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(b->transform().localPosition, (Vec3{0, 0, 0}));
}
