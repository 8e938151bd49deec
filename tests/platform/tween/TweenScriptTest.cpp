// The tweening library as scripts use it, on the real interpreter under the manual clock.
#include <gtest/gtest.h>

#include "platform/engine/SceneManager.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/lua/TweenBindings.h"
#include "tests/platform/lua/LuaFixture.h"

using namespace engine;
using namespace engine::tween;

namespace {

// Adds the engine and tween classes to the script fixture. The bindings go in first and Start
// comes last, so the scripts run with all of these classes in place.
class TweenScriptTest : public testing_support::LuaTest {
protected:
    TweenScriptTest() {
        auto& classes = lua->classes();
        engine::lua::BindObject(classes);
        engine::lua::BindComponent(classes);
        engine::lua::BindSceneObject(classes);
        engine::lua::BindTransform(classes);
        engine::lua::BindVector3(classes);
        engine::lua::BindColor(classes);
        engine::lua::BindGraphic(classes);
        engine::lua::BindImage(classes);
        BindEase(classes);
        BindLoopType(classes);
        BindRotateMode(classes);
        BindTween(classes);
        BindSequence(classes);
        BindTweenManager(classes);
        lua->Start();
    }
    // Runs frames at 60 a second; the script sees the frame's number as `frame`.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Set before the frame runs, so a callback logs the frame it runs in and not the one
            // before.
            lua->SetGlobal("frame", engine::lua::LuaValue(static_cast<double>(++frame)));
            Frame(1.0 / 60);
        }
    }
    // The result of Find is used directly, so the named object must exist in the scene.
    Vec3 PositionOf(const std::string& name) { return eng->scenes().Find(name)->transform().localPosition; }
    int frame = 0;
};

}  // namespace

TEST_F(TweenScriptTest, ASequenceReachesItsEndValuesAndRunsItsCallbacksAtTheRightFrames) {
    // Two independent tweens share one log: a sequence on hero and a delayed value tween. Frame
    // numbers in the log are relative to the frame = 0 here. The callback at 0.5 s is inserted
    // after later parts were added, which shows that its place in time does not depend on the
    // order of the calls.
    Run(R"(
        frame = 0
        log = {}
        local function note(what) return function() log[#log + 1] = what .. "@" .. frame end end
        hero = SceneObject.Create("Hero")
        local s = TweenManager.NewSequence()
        s:Append(TweenManager.LocalMove(hero, 60, 0, 0, 1))
         :AppendCallback(note("moved"))
         :Append(TweenManager.LocalMove(hero, 60, 30, 0, 0.5):SetEase(Ease.InQuad))
         :InsertCallback(0.5, note("half"))
         :OnComplete(note("done"))
        value = 0
        TweenManager.To(function() return value end, function(v) value = v end, 10, 1)
            :SetDelay(0.5):SetLoops(2, LoopType.Yoyo)
            :OnStart(note("start"))
            :OnStepComplete(function(n) log[#log + 1] = "loop" .. n .. "@" .. frame end)
        seq = s
    )");
    Frames(30);
    EXPECT_NEAR(PositionOf("Hero").x, 30, 1e-3);
    Frames(30);
    EXPECT_EQ(PositionOf("Hero"), (Vec3{60, 0, 0}));
    Frames(15);
    // Frame 75 is 0.25 s into the half-second move, so the curve gets 0.5 and returns 0.25, giving
    // 7.5 out of 30.
    EXPECT_NEAR(PositionOf("Hero").y, 30 * 0.25, 1e-3);  // half way on an InQuad curve
    Frames(14);
    // The fallback is the opposite of the expected value, so a result that is not a boolean fails
    // the check instead of passing by accident.
    EXPECT_FALSE(Run("return seq.isComplete")[0].AsBool().value_or(true));
    Frames(1);  // frame 90: 1.5 s
    EXPECT_EQ(PositionOf("Hero"), (Vec3{60, 30, 0}));
    EXPECT_TRUE(Run("return seq.isComplete")[0].AsBool().value_or(false));
    Frames(60);  // the value tween: 0.5 s delay, then there (1.5 s) and back (2.5 s)
    EXPECT_EQ(Number("return value"), 0);
    // Where two entries share a frame, the sequence's comes first, matching the order in which the
    // tweens were created. OnStepComplete passes the number of loops finished, counting from 1,
    // and the delay is spent once, not again before the second loop.
    EXPECT_EQ(Text("return table.concat(log, ' ')"), "half@30 start@30 moved@60 done@90 loop1@90 loop2@150");
    EXPECT_EQ(Number("return TweenManager.ActiveCount()"), 0);
}

TEST_F(TweenScriptTest, AScaleLoopsBackAndForthUntilItsObjectIsDestroyed) {
    Run(R"(
        pulse = SceneObject.Create("Pulse")
        kills = 0
        t = TweenManager.Scale(pulse, 1.2, 1.2, 1.2, 0.9):SetLoops(-1, LoopType.Yoyo):OnKill(function() kills = kills + 1 end)
    )");
    auto pulse = eng->scenes().Find("Pulse");
    // 0.9 s is 54 frames. After an odd number of loops the scale is at 1.2, after an even number
    // it is back at 1.
    Frames(54);  // 0.9 s: at the far end
    EXPECT_NEAR(pulse->transform().localScale.x, 1.2, 1e-4);
    Frames(54);  // back
    EXPECT_NEAR(pulse->transform().localScale.x, 1.0, 1e-4);
    EXPECT_EQ(Number("return t.completedLoops"), 2);
    // The endless tween stops because its object is destroyed, even though the script still holds
    // both pulse and t. One frame passes before the kill is checked, and t can still be read
    // afterwards.
    Run("Object.Destroy(pulse)");
    Frames(1);
    EXPECT_EQ(Number("return kills"), 1);
    EXPECT_EQ(Text("return tostring(t.isKilled)"), "true");
}

TEST_F(TweenScriptTest, FadesAndColoursTakeComponentsAndMistakesComeBackAsErrors) {
    auto image = SceneObject::Create("Icon")->AddComponent<ui::Image>();
    // Wrapped through its Component base pointer; the script can still pass it where Fade and
    // Color expect something with a colour.
    lua->SetGlobal("icon", lua->classes().Wrap(std::static_pointer_cast<Component>(image)));
    // Both tweens write the alpha over the same second, one towards 0 and the other towards 0.5.
    // The result of 0.5 shows that the one created later has the last word.
    Run("TweenManager.Fade(icon, 0, 1) TweenManager.Color(icon, 1, 0, 0, 0.5, 1)");
    Frames(60);
    EXPECT_EQ(image->color(), (ui::Color{1, 0, 0, 0.5f}));
    // Scripts see the enums as plain numbers equal to the C++ values.
    EXPECT_EQ(Number("return Ease.OutBounce"), static_cast<int>(Ease::OutBounce));
    EXPECT_EQ(Number("return RotateMode.FastBeyond360"), 1);
    struct Case {
        std::string code, error;
    };
    const Case cases[] = {
        {"local s = TweenManager.NewSequence() s:Append(s)", "cannot contain itself"},
        {"TweenManager.NewSequence():Append(TweenManager.Scale(SceneObject.Create('x'), 1, 1, 1, 1):SetLoops(-1))",
         "loops endlessly"},
        {"TweenManager.Move(nil, 1, 2, 3, 1)", "no live scene object"},
        {"TweenManager.To(nil, nil, 1, 1)", "getter and a setter"},
        {"Ease.Linear = 3", "read-only"},
    };
    // Only a part of the message is compared, so its wording may grow around the tested phrase;
    // the failing snippet is printed.
    for (const auto& c : cases) EXPECT_NE(ErrorOf(c.code).find(c.error), std::string::npos) << c.code;
}

TEST_F(TweenScriptTest, VectorsColoursAndTransformsServeAsEndsTargetsAndTweenedValues) {
    auto image = SceneObject::Create("Badge")->AddComponent<ui::Image>();
    lua->SetGlobal("badge", lua->classes().Wrap(std::static_pointer_cast<Component>(image)));
    // Ends are given here as single vector or colour values in place of separate components, and
    // targets as either the object or its transform. The getter and setter pairs cover vectors,
    // colours and strings, which To tells apart by the values it is given.
    Run(R"(
        box = SceneObject.Create("Box")
        TweenManager.Move(box.transform, Vector3.New(10, 20, 30), 1)
        TweenManager.Scale(box, Vector3.New(3, 3, 3), 1)
        TweenManager.Rotate(box.transform, Vector3.New(0, 90, 0), 1)
        TweenManager.Color(badge, Color.New(0, 1, 0, 1), 1)
        aim = Vector3.New(0, 0, 0)
        TweenManager.To(function() return aim end, function(v) aim = v end, Vector3.New(6, 0, -6), 1)
        tint = Color.New(0, 0, 0, 0)
        TweenManager.To(function() return tint end, function(c) tint = c end, Color.white, 1)
        label = ""
        TweenManager.To(function() return label end, function(s) label = s end, "Level ten!", 1)
    )");
    Frames(30);
    // Half way with no ease set, the values are at exactly half, printed to two decimals.
    EXPECT_EQ(Text("return tostring(box.transform.position)"), "(5.00, 10.00, 15.00)");
    EXPECT_EQ(Text("return tostring(aim)"), "(3.00, 0.00, -3.00)");
    // A string is revealed by length: half of the ten characters of "Level ten!" is "Level".
    EXPECT_EQ(Text("return label"), "Level");
    Frames(30);
    auto box = eng->scenes().Find("Box");
    EXPECT_EQ(box->transform().position(), (Vec3{10, 20, 30}));
    EXPECT_EQ(box->transform().localScale, (Vec3{3, 3, 3}));
    EXPECT_EQ(box->transform().localEulerAngles, (Vec3{0, 90, 0}));
    EXPECT_EQ(image->color(), (ui::Color{0, 1, 0, 1}));
    EXPECT_EQ(Text("return tostring(aim)"), "(6.00, 0.00, -6.00)");
    // The tint began fully transparent, so the last FF shows that alpha is tweened along with the
    // colour.
    EXPECT_EQ(Text("return tint:ToHex()"), "#FFFFFFFF");
    EXPECT_EQ(Text("return label"), "Level ten!");
    Run("TweenManager.Scale(box.transform, Vector3.New(1, 1, 1), 1)");
    // The tweens created earlier for the box have finished, so only the new scale is counted.
    // Passing true puts it at its end value at once, with no frame run in between.
    EXPECT_EQ(Number("return TweenManager.Kill(box.transform, true)"), 1);
    EXPECT_EQ(box->transform().localScale, (Vec3{1, 1, 1}));
}
