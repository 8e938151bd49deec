/*
 * Steps an engine frame by frame and checks the values that tweens write into objects, components
 * and plain variables. The arithmetic rests on sixty frames to a second, so a one-second move to
 * 60 adds 1 per frame and frame counts read directly as expected positions. The fixture tests make
 * objects, start tweens through the manager, advance with Frames, then look at values, flags and
 * callback counts. The last two tests call Lerp directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/TweenManager.h"
#include "tests/platform/tween/TweenFixture.h"

using namespace engine;
using namespace engine::tween;
using testing_support::TweenTest;

namespace {

// Makes a tween in its first Update (so during a frame, after or before the manager ran).
class TweenMaker : public Component {
public:
    // Must be set before the first frame, because the first Update hands it straight to LocalMove.
    std::shared_ptr<SceneObject> target;
    // Null until the first Update; it doubles as the flag that keeps later frames from starting a
    // second tween.
    std::shared_ptr<Tween> made;
    void Update() override {
        if (!made) made = TweenManager::LocalMove(target, {60, 0, 0}, 1);
    }
};

}  // namespace

TEST_F(TweenTest, AMoveShowsEachFramesShareAndItsEndValueInTheFrameOneSecondLater) {
    auto a = SceneObject::Create("A");
    int completed = 0;
    auto t = TweenManager::LocalMove(a, {60, 0, 0}, 1);
    t->OnComplete([&] { ++completed; });
    // Stops at 59 so that the last frame is stepped on its own: at frame 59 x is 59 and the tween
    // is still running.
    for (int frame = 1; frame < 60; ++frame) {
        Frames(1);
        // An ASSERT, so a wrong pace stops the test at its first bad frame instead of reporting
        // every later one.
        ASSERT_NEAR(a->transform().localPosition.x, frame, 1e-3) << "frame " << frame;
        ASSERT_FALSE(t->isComplete());
    }
    Frames(1);
    // Compared exactly: the last frame has to land on the end value itself, not on a sum of shares
    // that is merely close.
    EXPECT_EQ(a->transform().localPosition, (Vec3{60, 0, 0}));
    EXPECT_TRUE(t->isComplete());
    // Frames beyond the end show that the callback is not repeated and that the finished tween has
    // left the manager.
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsMovingInTheNextWhateverTheComponentOrder) {
    // One maker before the manager exists (runs first), one after it (runs after the manager).
    auto before = SceneObject::Create("Before");
    auto early = SceneObject::Create("Early")->AddComponent<TweenMaker>();
    early->target = before;
    // The result is dropped; the call is here to bring the manager into being between the two
    // makers. Without it nothing fixes the manager's place in the order.
    manager();
    auto after = SceneObject::Create("After");
    auto late = SceneObject::Create("Late")->AddComponent<TweenMaker>();
    late->target = after;
    Frames(1);  // the makers start in frame 1 and make their tweens in its Update
    ASSERT_TRUE(early->made && late->made);
    // The frame that makes a tween adds no movement. If one order did count it, that object would
    // already be at 1 and stay a frame ahead of the other.
    EXPECT_EQ(before->transform().localPosition.x, 0);
    EXPECT_EQ(after->transform().localPosition.x, 0);
    Frames(30);
    EXPECT_NEAR(before->transform().localPosition.x, 30, 1e-3);
    EXPECT_NEAR(after->transform().localPosition.x, 30, 1e-3);
    // 30 + 29 = 59 moving frames, one short of the end; the making frame is not counted, so
    // completion comes in frame 61 overall.
    Frames(29);
    EXPECT_FALSE(early->made->isComplete() || late->made->isComplete());
    Frames(1);
    EXPECT_TRUE(early->made->isComplete());
    EXPECT_TRUE(late->made->isComplete());
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthCountingEachLoop) {
    struct Case {
        LoopType type;
        int loops;
        // Frames must ascend, because the loop below steps by the difference from the previous
        // one.
        std::vector<std::pair<int, float>> frameValue;  // x after that many frames
        // A yoyo of 2 loops ends back at the start, 0; one of 3 loops ends at the far side, 60.
        float endValue;
    };
    // On a loop boundary Restart already shows the next loop's start, so frame 60 gives 0, yet the
    // last loop stays at its end value: 60 at frame 180.
    const Case cases[] = {
        {LoopType::Restart, 3, {{30, 30}, {60, 0}, {90, 30}, {150, 30}}, 60},
        {LoopType::Yoyo, 3, {{30, 30}, {60, 60}, {90, 30}, {120, 0}, {150, 30}}, 60},
        {LoopType::Yoyo, 2, {{60, 60}, {90, 30}}, 0},
    };
    for (const auto& c : cases) {
        auto a = SceneObject::Create("A");
        std::vector<int> steps;
        auto t = TweenManager::LocalMove(a, {60, 0, 0}, 1);
        // The callback holds a reference to this pass's vector, so the tween has to finish within
        // the pass, as the Frames call after the checks makes it do.
        t->SetLoops(c.loops, c.type).OnStepComplete([&](int n) { steps.push_back(n); });
        int frame = 0;
        for (auto [at, x] : c.frameValue) {
            Frames(at - frame);
            frame = at;
            EXPECT_NEAR(a->transform().localPosition.x, x, 1e-3) << "loops " << c.loops << " frame " << at;
        }
        // Runs what is left after the last check: 3 * 60 - 150 = 30 frames, or 2 * 60 - 90 = 30.
        Frames(c.loops * 60 - frame);
        EXPECT_TRUE(t->isComplete()) << "loops " << c.loops;
        EXPECT_EQ(a->transform().localPosition.x, c.endValue);
        std::vector<int> expected;
        // Loops are reported from 1, and the final loop is reported too: 1, 2, 3 for three loops.
        for (int i = 1; i <= c.loops; ++i) expected.push_back(i);
        EXPECT_EQ(steps, expected);
    }
}

TEST_F(TweenTest, AnEndlessYoyoKeepsGoingBackAndForthUntilKilled) {
    auto a = SceneObject::Create("Pulse");
    auto t = TweenManager::Scale(a, {2, 2, 2}, 0.5);
    t->SetLoops(-1, LoopType::Yoyo);
    int killed = 0;
    t->OnKill([&] { ++killed; });
    Frames(600);  // ten seconds: 20 loops, back at the start
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(t->completedLoops(), 20);
    EXPECT_NEAR(a->transform().localScale.x, 1, 1e-3);
    // Half of a 30-frame loop: 1 + (2 - 1) * 15 / 30 = 1.5.
    Frames(15);
    EXPECT_NEAR(a->transform().localScale.x, 1.5, 1e-3);
    Frames(15);
    EXPECT_NEAR(a->transform().localScale.x, 2, 1e-3);
    t->Kill();
    // Kill leaves the value where it stands. Had the tween gone on, ten frames of the way back
    // would have brought the scale to about 1.67.
    Frames(10);
    EXPECT_NEAR(a->transform().localScale.x, 2, 1e-3);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayPauseAndTimeScaleHoldATweenBackUnscaledOnesIgnoreTheTimeScale) {
    auto a = SceneObject::Create("A");
    auto b = SceneObject::Create("B");
    int started = 0;
    auto delayed = TweenManager::LocalMove(a, {60, 0, 0}, 1);
    // OnStart waits for the delay to run out: 0.5 s is 30 frames, so it fires in frame 30 while x
    // is still 0.
    delayed->SetDelay(0.5).OnStart([&] { ++started; });
    auto real = TweenManager::LocalMove(b, {60, 0, 0}, 1);
    real->SetUnscaled(true);
    Frames(30);
    EXPECT_EQ(started, 1);  // the delay ends in frame 30
    EXPECT_EQ(a->transform().localPosition.x, 0);
    EXPECT_NEAR(b->transform().localPosition.x, 30, 1e-3);
    // Time spent paused is not made up later; the tween takes up again from where it stood.
    delayed->Pause();
    Frames(30);
    EXPECT_EQ(a->transform().localPosition.x, 0);
    delayed->Play();
    eng->time().SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(a->transform().localPosition.x, 0);  // game time stands still
    EXPECT_TRUE(real->isComplete());
    eng->time().SetTimeScale(1);
    // Only these 15 frames count. Had the 30 paused frames been added, x would be 45.
    Frames(15);
    EXPECT_NEAR(a->transform().localPosition.x, 15, 1e-3);  // resumes without a jump
}

TEST_F(TweenTest, ADestroyedObjectOrComponentKillsItsTweens) {
    auto panel = SceneObject::Create("Panel");
    auto image = panel->AddComponent<ui::Image>();
    auto group = panel->AddComponent<ui::CanvasGroup>();
    auto other = SceneObject::Create("Other");
    std::vector<std::string> kills;
    // A fade belongs to its component, not to the object, so destroying the image ends this tween
    // and leaves the group's and the panel's running.
    TweenManager::Fade(image, 0, 1)->OnKill([&] { kills.push_back("image"); });
    TweenManager::Fade(group, 0, 1)->OnKill([&] { kills.push_back("group"); });
    TweenManager::Move(panel, {5, 5, 5}, 1)->OnKill([&] { kills.push_back("panel"); });
    auto survivor = TweenManager::Move(other, {5, 0, 0}, 1);
    Frames(30);
    EXPECT_NEAR(image->color().a, 0.5, 1e-3);
    EXPECT_NEAR(group->alpha(), 0.5, 1e-3);
    Object::Destroy(image);
    Frames(1);
    EXPECT_EQ(kills, (std::vector<std::string>{"image"}));
    // Destroying the object also ends the tween of the component still on it. The expected order,
    // group before panel, is the order in which they were made.
    Object::Destroy(panel);
    Frames(1);
    EXPECT_EQ(kills, (std::vector<std::string>{"image", "group", "panel"}));
    EXPECT_EQ(manager().ActiveCount(), 1u);
    EXPECT_TRUE(survivor->isPlaying());
}

TEST_F(TweenTest, KillByTargetAndKillAllCanCompleteFirst) {
    auto a = SceneObject::Create("A");
    auto b = SceneObject::Create("B");
    int completed = 0;
    TweenManager::LocalMove(a, {10, 0, 0}, 1)->OnComplete([&] { ++completed; });
    TweenManager::Scale(a, {3, 3, 3}, 1);
    auto onB = TweenManager::LocalMove(b, {10, 0, 0}, 1);
    Frames(6);
    // With true, both tweens of `a` jump to their end values and run OnComplete before they go;
    // the result is the number killed.
    EXPECT_EQ(manager().Kill(a.get(), true), 2);
    EXPECT_EQ(a->transform().localPosition.x, 10);
    EXPECT_EQ(a->transform().localScale.x, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(onB->isPlaying());
    // Without completing, b stays at what six frames gave it: 10 * 6 / 60 = 1.
    EXPECT_EQ(manager().KillAll(), 1);
    EXPECT_NEAR(b->transform().localPosition.x, 1, 1e-3);
    EXPECT_TRUE(onB->isKilled());
}

TEST_F(TweenTest, RotationModesChooseTheWayToTheEndAngles) {
    struct Case {
        RotateMode mode;
        float start, to, half, end;
    };
    // Fast adds the shortest difference to the start: 350 to 10 is +20, hence 370. The two Add
    // modes treat `to` as an amount: 30 + 90 / 2 = 75 halfway, 120 at the end.
    const Case cases[] = {
        {RotateMode::Fast, 350, 10, 360, 370},          // the short way over 360
        {RotateMode::Fast, 10, 270, -40, -90},          // -100 is shorter than +260
        {RotateMode::FastBeyond360, 0, 720, 360, 720},  // two full turns
        {RotateMode::LocalAxisAdd, 30, 90, 75, 120},   {RotateMode::WorldAxisAdd, 30, -30, 15, 0},
    };
    for (const auto& c : cases) {
        auto a = SceneObject::Create("A");
        a->transform().localEulerAngles = {0, c.start, 0};
        TweenManager::Rotate(a, {0, c.to, 0}, 1, c.mode);
        Frames(30);
        // Angles are compared as plain numbers, not wrapped: 360 and 0 are the same rotation but
        // would not match here.
        EXPECT_NEAR(a->transform().localEulerAngles.y, c.half, 1e-3) << static_cast<int>(c.mode);
        Frames(30);
        EXPECT_NEAR(a->transform().localEulerAngles.y, c.end, 1e-3) << static_cast<int>(c.mode);
    }
}

TEST_F(TweenTest, AnyValueThroughAGetterAndSetterWithEaseRelativeEndAndColour) {
    // Captured by reference in both lambdas, so it has to outlive the tween, which is done by
    // frame 60.
    double volume = 2;
    auto t = TweenManager::To<double>([&] { return volume; }, [&](const double& v) { volume = v; }, 4, 1);
    t->SetRelative().SetEase(Ease::InQuad);  // 2 -> 6
    auto img = SceneObject::Create("Img")->AddComponent<ui::Image>();
    TweenManager::Color(img, ui::Color{0, 0, 1, 0}, 1);
    Frames(30);
    // InQuad squares the share: 0.5 * 0.5 = 0.25 of the way, so 3, where an even pace would give
    // 4.
    EXPECT_NEAR(volume, 2 + 4 * 0.25, 1e-6);
    EXPECT_NEAR(img->color().r, 0.5, 1e-3);
    EXPECT_NEAR(img->color().b, 1, 1e-6);
    Frames(30);
    EXPECT_EQ(volume, 6);
    EXPECT_EQ(img->color(), (ui::Color{0, 0, 1, 0}));
}

TEST_F(TweenTest, EachEngineHasItsOwnTweens) {
    auto a = SceneObject::Create("A");
    auto first = TweenManager::LocalMove(a, {60, 0, 0}, 1);
    {
        // A clock of its own lets the second engine advance while the first one's time stands
        // still.
        auto clock2 = std::make_shared<ManualClock>();
        EngineOptions o;
        o.clock = clock2;
        Engine second(o);
        auto b = SceneObject::Create("B");
        auto other = TweenManager::LocalMove(b, {60, 0, 0}, 1);
        // While the second engine lives, the static calls reach its manager: one tween, not two.
        EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);
        for (int i = 0; i < 30; ++i) {
            clock2->Advance(1.0 / 60);
            second.Step();
        }
        EXPECT_NEAR(b->transform().localPosition.x, 30, 1e-3);
        EXPECT_EQ(a->transform().localPosition.x, 0);  // the first engine's tween did not move
    }
    // The second engine is gone by now and the static calls serve the first again. Its tween
    // starts from 0 and has missed nothing.
    Frames(30);
    EXPECT_NEAR(a->transform().localPosition.x, 30, 1e-3);
    EXPECT_EQ(manager().ActiveCount(), 1u);
}

TEST(TweenLerp, RotationsTakeTheShorterWayAndRectanglesMoveEveryEdge) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler({0, 90, 0});
    // Blending towards these signs without flipping them would turn 270 degrees the other way,
    // leaving the halfway point at -135 instead of 45.
    const Quaternion negated{-to.x, -to.y, -to.z, -to.w};  // the same rotation, written the long way round
    for (const Quaternion& end : {to, negated}) {
        const Quaternion half = Lerp(from, end, 0.5);
        EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler({0, 45, 0})), 0, 0.1);  // degrees
        EXPECT_NEAR(Quaternion::Angle(Lerp(from, end, 1.0), to), 0, 0.1);
    }
    EXPECT_EQ(Lerp(ui::Rect{0, 0, 10, 10}, ui::Rect{10, 20, 30, 40}, 0.5), (ui::Rect{5, 10, 20, 25}));
    // 3.5 becomes 4; cutting off the fraction would give 3.
    EXPECT_EQ(Lerp(3, 4, 0.5), 4);  // whole numbers round
}

TEST(TweenLerp, TextIsWrittenOverTheStartCharacterByCharacter) {
    struct Case {
        std::string from, to;
        double t;
        std::string expected;
    };
    // The share is taken of the new text's characters: 0.4 of 5 writes 2, and 0.5 of 2 writes 1
    // over the start text. Shares below 0 write nothing, and those above 1 write the whole text.
    const Case cases[] = {
        {"", "Hello", 0.4, "He"},
        {"abcdef", "XY", 0.5, "Xbcdef"},  // the longer start text stays beyond what is written
        {"", "金币到账", 0.5, "金币"},    // whole characters, never half of one
        {"old", "new", 1.3, "new"},       // an overshooting ease writes it all
        {"old", "new", -0.2, "old"},
    };
    for (const auto& c : cases) EXPECT_EQ(Lerp(c.from, c.to, c.t), c.expected) << c.to << " at " << c.t;
}
