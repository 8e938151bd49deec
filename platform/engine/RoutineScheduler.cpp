/*
 * Drives coroutine routines from a list of shared states. Start takes over the coroutine frame,
 * runs it to its first suspension and lists the state. The resume passes then pick waits by kind,
 * check readiness where the kind needs it, and step the routine again. Finish gives up a routine's
 * frame, while its state stays listed until Compact runs at the end of a pass. Frame-based waits
 * rely on BeginFrame having advanced the serial.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Wait targets are compared with this slack so that six frames of 1/60 s end a 0.1 s wait
// despite the rounding of the summed frame times.
constexpr double kTimeSlack = 1e-7;
}  // namespace

RoutineState::~RoutineState() {
    if (root) root.destroy();
}

// Stamps the wait with the current frame and turns a duration into an absolute deadline: 0.5 game
// seconds asked for at time 2.0 gives until = 2.5.
RoutineWait detail::MakeWait(WaitKind kind, double seconds) {
    RoutineWait w;
    w.kind = kind;
    Engine* e = Engine::TryCurrent();
    if (e) {
        w.afterFrame = e->routines().frameSerial();
        if (kind == WaitKind::GameSeconds) w.until = e->time().time() + seconds;
        if (kind == WaitKind::RealSeconds) w.until = e->time().realtimeSinceStartup() + seconds;
    }
    return w;
}

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed with their states; nothing resumes from here on.
    routines_.clear();
}

RoutineHandle RoutineScheduler::Start(const std::shared_ptr<Component>& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto s = std::make_shared<RoutineState>();
    s->owner = owner;
    // Recorded apart from the weak owner, since an expired owner and no owner both lock to null.
    s->owned = owner != nullptr;
    auto h = routine.Release();
    h.promise().state = s.get();
    s->root = h;
    s->current = h;
    routines_.push_back(s);
    Step(s.get());
    return RoutineHandle(s);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (s) StopState(*s);
}

void RoutineScheduler::StopState(RoutineState& s) {
    if (s.done) return;
    s.stopped = true;
    // A running routine may be stopping itself, so its frame cannot be destroyed here; Step
    // finishes it once resume returns.
    if (!s.running) Finish(s);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    // By index: tearing a routine down may start another one.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* s = routines_[i].get();
        if (s->done || s->stopped || !s->owned) continue;
        if (s->owner.lock().get() == owner) StopState(*s);
    }
}

void RoutineScheduler::Step(RoutineState* s) {
    s->running = true;
    // Cleared before resuming so that the previous wait does not outlast the step.
    s->wait = {};
    s->current.resume();
    s->running = false;
    if (s->done || s->stopped) Finish(*s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.error) {
        std::string what = "routine failed";
        try {
            std::rethrow_exception(s.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        s.error = nullptr;
        log_.Exception(what, "");
    }
    // Set before the frame is destroyed: destructors of its locals may call Stop, which then
    // returns at once.
    s.done = true;
    if (s.root) {
        // Emptying root first keeps ~RoutineState from destroying the same frame again.
        auto root = std::exchange(s.root, {});
        root.destroy();
    }
}

bool RoutineScheduler::Ready(const RoutineWait& w) const {
    // A wait stamped with serial 5 is held until serial 6, even if its time or condition is
    // already met.
    if (frameSerial_ <= w.afterFrame && w.kind != WaitKind::FixedStep && w.kind != WaitKind::EndOfFrame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return time_.time() + kTimeSlack >= w.until;
        case WaitKind::RealSeconds:
            return time_.realtimeSinceStartup() + kTimeSlack >= w.until;
        case WaitKind::Operation:
            return !w.op || w.op->isDone();
        case WaitKind::Until:
            return !w.condition || w.condition();
        case WaitKind::FixedStep:
        case WaitKind::EndOfFrame:
            return true;
    }
    return true;
}

void RoutineScheduler::ResumeWhere(bool (*match)(const RoutineWait&), bool checkReady) {
    // Routines started while resuming are appended and wait for the next pass. States are
    // only removed by Compact, so the ones visited here stay alive during the pass.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // A plain pointer to the state, not a reference into the vector, because a Start during
        // Step can reallocate routines_.
        RoutineState* s = routines_[i].get();
        if (s->done || s->stopped || s->running) continue;
        if (!match(s->wait)) continue;
        if (s->owned) {
            auto o = s->owner.lock();
            if (!o || !o->IsAlive()) {
                StopState(*s);
                continue;
            }
        }
        if (checkReady && !Ready(s->wait)) continue;
        Step(s);
    }
    Compact();
}

void RoutineScheduler::ResumeFrameWaits() {
    ResumeWhere([](const RoutineWait& w) { return w.kind != WaitKind::FixedStep && w.kind != WaitKind::EndOfFrame; },
                true);
}

void RoutineScheduler::ResumeFixedWaits() {
    // No readiness check: one call ends these waits. A routine that waits for a fixed step again
    // was already visited, so it resumes at the next call.
    ResumeWhere([](const RoutineWait& w) { return w.kind == WaitKind::FixedStep; }, false);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere([](const RoutineWait& w) { return w.kind == WaitKind::EndOfFrame; }, false);
}

void RoutineScheduler::Compact() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::shared_ptr<RoutineState>& s) { return s->done; }),
                    routines_.end());
}

}  // namespace engine
