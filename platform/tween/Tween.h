#pragma once
// A tween: something driven over time, once per frame, from its start towards its end. It is
// the base of value tweens and of sequences, and what a sequence is made of.
//
//   auto t = TweenManager::Of().Move(panel, {0, 100, 0}, 0.5);   // plays from the next frame
//   t->SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo).OnStepComplete([](int n) { ... });
//
// Timing: a tween's play head runs from 0 to its full duration, delay + loops x duration
// (endless for loops -1). The manager moves every playing tween by the frame's game time
// (or real time, SetUnscaled) counted from the frame it was made in, so a 1 s tween made
// before or during frame N shows its end values in the first frame whose time is 1 s later.
// A play head within a microsecond of a loop's end counts as there, so sums of frame times
// do not lose a frame to rounding.
//
// Life: playing (or paused) -> complete (its end reached; OnComplete) or killed (Kill, or
// its target destroyed; OnKill). An ended tween does nothing more and leaves the manager.
// A tween given to a sequence belongs to it: the sequence moves its play head instead.
#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace engine::tween {

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    // A play head this close to a point in time is there (frame times summed lose a little).
    static constexpr double kTimeEpsilon = 1e-6;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Settings (before it starts; a tween in a sequence takes them from its sequence) ---
    Tween& SetEase(Ease ease);
    // `loops` times (1: once; -1: endlessly, only outside a sequence; 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait before the first loop.
    Tween& SetDelay(double seconds);
    // Moved by real time (not slowed or stopped by the time scale) instead of game time.
    Tween& SetUnscaled(bool unscaled);
    // The object whose destruction kills this tween (value tweens made by the manager have one).
    Tween& SetTarget(const std::shared_ptr<Object>& target);

    // --- Callbacks ---
    Tween& OnStart(std::function<void()> fn);            // once, when its first loop begins
    Tween& OnUpdate(std::function<void()> fn);           // after each move of its play head
    Tween& OnStepComplete(std::function<void(int)> fn);  // at each loop's end, with loops done so far
    Tween& OnComplete(std::function<void()> fn);         // once, at its end (or Kill(true))
    Tween& OnKill(std::function<void()> fn);             // once, when killed before its end

    // --- Control ---
    void Pause() { playing_ = false; }
    void Play() { playing_ = true; }
    bool isPlaying() const { return playing_ && IsActive(); }
    // Ends the tween where it is; with `complete`, after moving it to its end values (an
    // endless tween: the end of its loop) and running OnComplete.
    void Kill(bool complete = false);
    // Moves the play head to `position` seconds from the start (delay included), showing the
    // state there and running the callbacks passed on the way forwards.
    void Goto(double position);
    void Advance(double seconds) { Goto(position_ + seconds); }

    // --- State ---
    double duration() const { return duration_; }  // one loop
    double delay() const { return delay_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    bool unscaled() const { return unscaled_; }
    // delay + loops x duration; infinity for endless loops.
    double fullDuration() const;
    double position() const { return position_; }
    int completedLoops() const { return completedLoops_; }
    bool isComplete() const { return complete_; }
    bool isKilled() const { return killed_; }
    bool IsActive() const { return !complete_ && !killed_; }
    bool hasStarted() const { return begun_; }
    bool inSequence() const { return inSequence_; }
    // False when the tween has a target and that target is gone or destroyed.
    bool TargetAlive() const;
    const std::shared_ptr<Object> target() const { return target_.lock(); }
    bool hasTarget() const { return hasTarget_; }

    // Game and real time when the manager last looked at this tween (see TweenManager).
    double lastGameTime = 0, lastRealTime = 0;

protected:
    explicit Tween(double duration);
    // Changes the loop duration (sequences grow as they are built).
    void SetDuration(double d) { duration_ = d > 0 ? d : 0; }
    // The first time the play head enters the first loop: take the start values.
    virtual void Begin() {}
    // Shows the state at `to` (seconds into the loop, in play direction: a Yoyo loop going
    // back runs from duration to 0), coming from `from` (-1: from before the start).
    // `jump`: a leap (a restart, a rewind) whose passed callbacks must not run.
    // The default applies the eased share of `to` through Apply.
    virtual void Render(double from, double to, bool jump);
    // Applies the state at eased progress `t` (0 start, 1 end; may overshoot).
    virtual void Apply(double /*t*/) {}

private:
    friend class Sequence;
    struct LoopPoint {
        int loop;     // which loop
        double time;  // seconds into it, 0..duration
    };
    int EffectiveLoops() const;
    LoopPoint At(double rel) const;
    double PlayTime(const LoopPoint& p) const;
    void GotoLoops(double previous, double rel, bool justBegun, int cameFrom);
    void Finish();

    double duration_;
    double delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Linear;
    bool unscaled_ = false;
    bool playing_ = true;

    std::weak_ptr<Object> target_;
    bool hasTarget_ = false;

    double position_ = 0;
    int completedLoops_ = 0;
    bool begun_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
    // Where the last Goto asked for: -1 before the start, 1 past the end (a sequence playing
    // on beyond this part), 0 within. Coming back from outside passes the edge's callbacks again.
    int outside_ = 0;

    std::function<void()> onStart_, onUpdate_, onComplete_, onKill_;
    std::function<void(int)> onStepComplete_;
};

}  // namespace engine::tween
