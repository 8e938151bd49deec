/*
 * Turns a play head position into loops, rendered states and callbacks. Goto clamps the position,
 * deals with the delay and the first start, and hands the rest to GotoLoops, which walks forwards
 * loop by loop or leaps straight back. Both rely on At to split a time into loop and offset, and
 * on PlayTime to mirror the offset for Yoyo. User callbacks may kill the tween, so killed_ is
 * tested again after they run.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tween {

namespace {
constexpr double kEpsilon = Tween::kTimeEpsilon;
}  // namespace

Tween::Tween(double duration) : duration_(duration > 0 ? duration : 0) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops < 0 ? -1 : loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const std::shared_ptr<Object>& target) {
    target_ = target;
    // Kept apart from the weak pointer, which looks the same when expired as when never set;
    // TargetAlive must tell the two apart.
    hasTarget_ = target != nullptr;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void(int)> fn) {
    onStepComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    onKill_ = std::move(fn);
    return *this;
}

bool Tween::TargetAlive() const {
    if (!hasTarget_) return true;
    auto t = target_.lock();
    return t && t->IsAlive();
}

// A loop of no length counts once whatever SetLoops asked, so even an endless tween of zero
// duration has a finite end.
int Tween::EffectiveLoops() const { return duration_ <= 0 ? 1 : loops_; }

double Tween::fullDuration() const {
    const int loops = EffectiveLoops();
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay_ + loops * duration_;
}

// With duration 1 and 2 loops, rel 0.9999995 snaps to 1 and gives {1, 0}, the start of the second
// loop, while rel 2 gives {1, 1}: the very end stays in the last loop instead of opening a third.
Tween::LoopPoint Tween::At(double rel) const {
    const int loops = EffectiveLoops();
    if (duration_ <= 0) return {0, 0};
    if (loops > 0 && rel >= loops * duration_ - kEpsilon) return {loops - 1, duration_};
    const double k = std::round(rel / duration_);
    if (std::fabs(rel - k * duration_) < kEpsilon) rel = k * duration_;
    const double loop = std::floor(rel / duration_);
    return {static_cast<int>(loop), std::clamp(rel - loop * duration_, 0.0, duration_)};
}

double Tween::PlayTime(const LoopPoint& p) const {
    return loopType_ == LoopType::Yoyo && p.loop % 2 == 1 ? duration_ - p.time : p.time;
}

void Tween::Render(double /*from*/, double to, bool /*jump*/) {
    Apply(Evaluate(ease_, duration_ > 0 ? to / duration_ : 1.0));
}

void Tween::Goto(double target) {
    // A finished tween inside a sequence can still be moved: the sequence replays it.
    if (killed_ || (complete_ && !inSequence_)) return;
    const double full = fullDuration();
    const int cameFrom = outside_;
    outside_ = target < -kEpsilon ? -1 : target > full + kEpsilon ? 1 : 0;
    target = std::clamp(target, 0.0, full);
    // Landing exactly on the full duration lets GotoLoops test for the end without a tolerance.
    if (target >= full - kEpsilon) target = full;
    // An unchanged position still goes on when the head returns from outside to the edge, because
    // that edge has to be rendered again.
    if (begun_ && target == position_ && (cameFrom == 0 || cameFrom == outside_)) return;
    const double previous = position_;
    position_ = target;
    if (target < previous) complete_ = false;  // moved back from its end (a sequence rewinding)
    double rel = target - delay_;
    if (rel > -kEpsilon) rel = std::max(rel, 0.0);
    // Until the delay is over nothing begins: no start values are taken, and neither OnStart nor
    // OnUpdate runs.
    if (rel < 0) {
        // Back inside the delay: show the start again.
        if (begun_) Render(PlayTime(At(std::max(previous - delay_, 0.0))), 0, true);
        return;
    }
    const bool justBegun = !begun_;
    if (justBegun) {
        begun_ = true;
        Begin();
        if (onStart_) onStart_();
        if (killed_) return;
    }
    GotoLoops(previous, rel, justBegun, cameFrom);
}

void Tween::GotoLoops(double previous, double rel, bool justBegun, int cameFrom) {
    const LoopPoint from = At(std::max(previous - delay_, 0.0));
    const LoopPoint to = At(rel);
    if (!justBegun && (position_ < previous || cameFrom == 1)) {
        // Backwards (a sequence playing back): straight there, no callbacks of this tween.
        double fromTime = PlayTime(from);
        const double toTime = PlayTime(to);
        // One Restart loop of 1 s ends at 1, so it comes from 2; two Yoyo loops end at 0, so they
        // come from -1.
        if (cameFrom == 1) fromTime = fromTime > 0 ? duration_ + 1 : -1;  // from beyond the end, on its side
        Render(fromTime, toTime, from.loop != to.loop);
        return;
    }
    double fromTime = justBegun || cameFrom == -1 ? -1 : PlayTime(from);
    int loop = justBegun ? 0 : from.loop;
    // Moving from 0.8 to 1.3 with 1 s loops renders 0.8 to 1 and reports one loop. Restart then
    // jumps from 1 to 0 and renders up to 0.3; Yoyo has end and start both at 1, so it needs no
    // jump and renders 1 to 0.7.
    while (loop < to.loop) {
        Render(fromTime, PlayTime({loop, duration_}), false);
        if (killed_) return;
        ++completedLoops_;
        if (onStepComplete_) onStepComplete_(completedLoops_);
        if (killed_) return;
        ++loop;
        const double end = PlayTime({loop - 1, duration_});
        const double start = PlayTime({loop, 0});
        fromTime = start;
        if (start != end) {
            Render(end, start, true);  // a restart jumps back; its loop begins anew
            fromTime = -1;
        }
    }
    Render(fromTime, PlayTime(to), false);
    if (killed_) return;
    if (onUpdate_) onUpdate_();
    if (killed_) return;
    // The loop above never counts the last loop, since At keeps the end inside it, so it is
    // counted here before finishing.
    if (position_ >= fullDuration()) {
        ++completedLoops_;
        if (onStepComplete_) onStepComplete_(completedLoops_);
        if (!killed_) Finish();
    }
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        if (std::isfinite(fullDuration())) {
            Goto(fullDuration());
            // Goto normally runs Finish itself on reaching the end; returning here keeps
            // OnComplete from running twice.
            if (complete_ || killed_) return;
        } else {
            // Endless: to the end of the loop it is in.
            if (!begun_) {
                begun_ = true;
                Begin();
            }
            Render(PlayTime(At(std::max(position_ - delay_, 0.0))), PlayTime({completedLoops_, duration_}), true);
        }
        Finish();
        return;
    }
    // Set before the callback, so a Kill from inside OnKill returns at once.
    killed_ = true;
    if (onKill_) {
        auto fn = std::move(onKill_);
        fn();
    }
}

void Tween::Finish() {
    complete_ = true;
    if (!onComplete_) return;
    if (inSequence_) {
        onComplete_();  // a sequence may play it to its end again
        return;
    }
    auto fn = std::move(onComplete_);
    fn();
}

}  // namespace engine::tween
