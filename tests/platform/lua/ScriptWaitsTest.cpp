// Script routines and their waits on a manual clock, and the per-frame driver's events.
#include "platform/engine/SceneObject.h"
#include "platform/lua/LuaLooper.h"
#include "platform/lua/ScriptWaits.h"
#include "tests/platform/lua/LuaFixture.h"

namespace {

using engine::LogType;
using engine::lua::LuaLooper;
using testing::HasSubstr;
using testing_support::LuaTest;

// Runs script routines and frame listeners on a clock that the test moves by hand, so the frame on
// which each one resumes is exact. Clock is an empty type whose static properties show scripts the
// engine's frame count and time, and Note stamps each entry with that count. The fixture starts
// the state and names a host component, without which a routine cannot start, and Frames then
// steps the engine. Waits end by elapsed time, Stop, loss of the host, an error or closing the
// state. The looper tests turn the phases of a frame into script events.
struct Clock {};

class ScriptWaitsTest : public LuaTest {
protected:
    ScriptWaitsTest() {
        lua->classes()
            .Class<Clock>("Clock")
            .StaticProperty("frame", [] { return engine::Engine::Current().time().frameCount(); })
            .StaticProperty("time", [] { return engine::Engine::Current().time().time(); });
        lua->Start();
        host = hostObject->AddComponent<engine::Component>();
        lua->SetRoutineHost(host);
        Run("Log = {} function Note(s) Log[#Log + 1] = s .. '@' .. Clock.frame end");
    }
    std::string Notes() { return Text("return table.concat(Log, ' ')"); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    std::shared_ptr<engine::SceneObject> hostObject = engine::SceneObject::Create("LuaHost");
    std::shared_ptr<engine::Component> host;
};

TEST_F(ScriptWaitsTest, WaitsEndOnTheRightFrame) {
    // Frames of 1/60 s; fixed steps of 0.02 s; Clock.frame counts the frames finished.
    Run("Routine.Start(function(tag) Note(tag) Routine.Wait(0.1) Note('seconds') Routine.WaitFrame() Note('frame') "
        "Routine.WaitFixedStep() Note('fixed') Routine.WaitEndOfFrame() Note('end') end, 'start')");
    EXPECT_EQ(Notes(), "start@0");  // the first step runs inside Start
    // Five frames make 5/60 s, about 0.083, which is short of the 0.1 s asked for.
    Frames(5);
    EXPECT_EQ(Notes(), "start@0");
    Frame();  // game time reaches 0.1 s in the sixth frame
    // The routine resumes inside the sixth frame, when only five are finished, hence the stamp 5.
    EXPECT_EQ(Notes(), "start@0 seconds@5");
    Frame();
    EXPECT_EQ(Notes(), "start@0 seconds@5 frame@6");
    // The wait for a fixed step began in the seventh frame, at 7/60 s or about 0.117, after that
    // frame's fixed steps. The next step is due at 0.12, which the eighth frame passes at about
    // 0.133.
    Frame();  // the eighth frame has the sixth fixed step, then its end-of-frame phase
    EXPECT_EQ(Notes(), "start@0 seconds@5 frame@6 fixed@7 end@7");
    EXPECT_EQ(lua->waits().waitingCount(), 0u);
}

TEST_F(ScriptWaitsTest, GameSecondsFollowTheTimeScale) {
    // At half speed each frame adds 1/120 s of game time, so 0.1 s takes twelve frames. The
    // routine resumes inside the twelfth, with eleven finished.
    eng->time().SetTimeScale(0.5);
    Run("Routine.Start(function() Routine.Wait(0.1) Note('done') end)");
    Frames(11);
    EXPECT_EQ(Notes(), "");
    Frame();
    EXPECT_EQ(Notes(), "done@11");
}

TEST_F(ScriptWaitsTest, StoppedRoutinesNeverResume) {
    Run("Co = Routine.Start(function() Routine.Wait(0.05) Note('woke') end)");
    // The routine has run up to its Wait inside Start, so it counts as waiting before any frame
    // has passed.
    EXPECT_EQ(lua->waits().waitingCount(), 1u);
    // The second Stop finds nothing left to stop and says so by returning false, not by an error.
    EXPECT_EQ(Text("return tostring(Routine.Stop(Co)) .. tostring(Routine.Stop(Co))"), "truefalse");
    // Ten frames are about 0.167 s, well past the 0.05 s wait, so an empty log means the routine
    // was dropped and not just still waiting.
    Frames(10);
    EXPECT_EQ(Notes(), "");
}

TEST_F(ScriptWaitsTest, RoutinesStopWithTheirHostComponent) {
    Run("Routine.Start(function() Routine.Wait(0.05) Note('woke') end)");
    engine::Object::Destroy(host);
    Frames(10);
    EXPECT_EQ(Notes(), "");
    // A routine's own errors are logged, not raised to whoever started it.
    EXPECT_EQ(ErrorOf("Routine.Start(function() Routine.Wait(1) end)"), "");
    EXPECT_THAT(LinesOf(LogType::Error).back().text, HasSubstr("no host component"));
}

TEST_F(ScriptWaitsTest, ErrorsInsideRoutinesAreLoggedWithTheirTraceback) {
    // The error comes after a wait, so it is raised while a frame resumes the routine and no
    // script caller is left to receive it. The line breaks put the bad index on the fourth line of
    // the chunk.
    Run("Routine.Start(function()\n Routine.WaitFrame()\n local t = nil\n Note(t.x)\nend)");
    Frame();
    auto errors = LinesOf(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].text, HasSubstr("test:4:"));
    EXPECT_THAT(errors[0].stack, HasSubstr("test:4")) << errors[0].stack;
    EXPECT_EQ(lua->waits().waitingCount(), 0u);
    // Outside a routine there is nothing to suspend, so this error goes straight to the calling
    // script.
    EXPECT_THAT(ErrorOf("Routine.Wait(1)"), HasSubstr("Routine.Wait must be called inside a routine"));
}

TEST_F(ScriptWaitsTest, ClosingTheStateStopsWaitingRoutines) {
    Run("Routine.Start(function() Routine.Wait(0.05) Note('woke') end)");
    lua->Close();
    // The frames run past the time when the wait would have ended, with the interpreter already
    // gone.
    EXPECT_NO_THROW(Frames(10));
    EXPECT_TRUE(LinesOf(LogType::Error).empty());
}

TEST_F(ScriptWaitsTest, TheLooperRaisesFrameEvents) {
    auto looper = hostObject->AddComponent<LuaLooper>();
    looper->Attach(*lua);
    Frame();  // the looper starts in this frame's start phase, after its fixed steps
    // The table given as a second argument to Add is passed to the listener first, as self. Once
    // is a global because the function looks it up when it runs, and a local would not yet be in
    // scope inside its own initializer. That listener also removes itself while its event is being
    // raised.
    Run("Events = {} local function add(s) Events[#Events + 1] = s end "
        "FrameEvents.Update:Add(function(dt) add(string.format('U%.4f', dt)) end) "
        "FrameEvents.LateUpdate:Add(function(self) add('L' .. self.tag) end, { tag = 'x' }) "
        "FrameEvents.FixedUpdate:Add(function(dt) add('F' .. dt) end) "
        "FrameEvents.Update:Add(function() error('listener broke') end) "
        "Once = FrameEvents.LateUpdate:Add(function() add('once') FrameEvents.LateUpdate:Remove(Once) end)");
    Frame(0.05);  // game time 0.0667: the fixed steps at 0.02, 0.04 and 0.06
    EXPECT_EQ(Text("return table.concat(Events, ' ')"), "F0.02 F0.02 F0.02 U0.0500 Lx once");
    Run("Events = {}");
    // The last fixed step was at 0.06 and the next is due at 0.08, so this frame raises only
    // Update and LateUpdate.
    Frame(0.01);  // 0.0767: no fixed step
    EXPECT_EQ(Text("return table.concat(Events, ' ')"), "U0.0100 Lx");
    auto errors = LinesOf(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);  // one per frame; the other listeners ran
    EXPECT_THAT(errors[0].text, HasSubstr("listener broke"));
    EXPECT_THAT(errors[0].stack, HasSubstr("stack traceback"));
    // The failing listener stays registered next to the working one. An error does not remove it.
    EXPECT_EQ(Number("return FrameEvents.Update:Count()"), 2);
}

TEST_F(ScriptWaitsTest, TheLooperNeedsAStartedState) {
    // This state is never started, so Attach refuses it. The same looper can still be attached to
    // the fixture's started state afterwards.
    engine::lua::LuaState fresh;
    auto looper = hostObject->AddComponent<LuaLooper>();
    EXPECT_THROW(looper->Attach(fresh), std::runtime_error);
    looper->Attach(*lua);
    lua->Close();
    EXPECT_NO_THROW(Frames(2));
    // Once the state is closed, the attached looper goes quiet and does not log a warning in each
    // frame.
    EXPECT_TRUE(LinesOf(LogType::Warning).empty());
}

}  // namespace
