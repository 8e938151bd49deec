#pragma once
// A sequence: tweens and callbacks placed on one time line, played as one tween (with its
// own delay, loops and callbacks). Build it before it starts playing; a tween placed in it
// leaves the manager and is moved by the sequence from then on.
//
//   auto s = TweenManager::NewSequence();
//   s->Append(TweenManager::Move(a, {100, 0, 0}, 1))  // 0..1 s
//       .Join(TweenManager::Scale(a, {2, 2, 2}, 0.5))  // 0..0.5 s, with the move
//       .AppendInterval(0.25)                          // nothing until 1.25 s
//       .AppendCallback([] { ... })                    // at 1.25 s
//       .Insert(0.5, TweenManager::Fade(img, 0, 0.5)); // 0.5..1 s
//
// Parts that animate the same value take their start values in time order, so a move
// appended after another starts where the first one ended. Parts play on their own eases.
// Callbacks run when the play head passes them, in either direction (a Yoyo loop going back
// passes them again); a part whose target is destroyed is skipped. Building errors (a tween
// already started, already in a sequence, endless, or the sequence itself; a sequence that
// has started) throw std::logic_error naming the cause.
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace engine::tween {

class Sequence : public Tween {
public:
    Sequence() : Tween(0) {}

    // At the end of the time line.
    Sequence& Append(const std::shared_ptr<Tween>& tween);
    // At the start of the tween appended, joined or inserted last.
    Sequence& Join(const std::shared_ptr<Tween>& tween);
    // At `at` seconds from the start.
    Sequence& Insert(double at, const std::shared_ptr<Tween>& tween);
    // Lengthens the time line by `seconds` at its end, or at its start (moving everything).
    Sequence& AppendInterval(double seconds);
    Sequence& PrependInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(double at, std::function<void()> fn);

    size_t partCount() const { return parts_.size(); }

protected:
    void Render(double from, double to, bool jump) override;

private:
    struct Part {
        double start;
        std::shared_ptr<Tween> tween;
    };
    struct Call {
        double at;
        std::function<void()> fn;
    };
    void CheckOpen(const char* what) const;
    void Grow(double end);

    std::vector<Part> parts_;  // by start time
    std::vector<Call> calls_;  // by time
    double lastStart_ = 0;
};

}  // namespace engine::tween
