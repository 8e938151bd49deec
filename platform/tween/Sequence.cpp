/*
 * Builds a timeline of tweens and callbacks and plays it in either direction. Append and Join are
 * both Insert at a computed time; parts and calls stay sorted by time, and the duration grows to
 * cover them. Building has to be finished before the sequence starts, which CheckOpen enforces.
 * Render then moves the parts to their local times first and runs the callbacks passed on the way
 * afterwards, so a callback sees the values already updated.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::tween {

void Sequence::CheckOpen(const char* what) const {
    if (hasStarted() || !IsActive())
        throw std::logic_error(std::string("Sequence.") + what + ": the sequence has already started; build it first");
}

void Sequence::Grow(double end) {
    if (end > duration()) SetDuration(end);
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) { return Insert(duration(), tween); }

// Starts with the most recently added tween, not the one that ends last. After appending tweens of
// 2 s and 1 s, a joined 4 s tween starts at 2 and the duration becomes 6. Intervals appended in
// between do not move this point.
Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween) { return Insert(lastStart_, tween); }

Sequence& Sequence::Insert(double at, const std::shared_ptr<Tween>& tween) {
    CheckOpen("Insert");
    if (!tween) throw std::logic_error("Sequence.Insert: no tween was given");
    if (tween.get() == this) throw std::logic_error("Sequence.Insert: a sequence cannot contain itself");
    if (tween->inSequence()) throw std::logic_error("Sequence.Insert: the tween is already part of a sequence");
    if (tween->hasStarted() || !tween->IsActive())
        throw std::logic_error("Sequence.Insert: the tween has already started or ended; give a new one");
    // An endless part would make the sequence's own duration infinite and leave no end to append
    // to.
    if (!std::isfinite(tween->fullDuration()))
        throw std::logic_error("Sequence.Insert: a tween that loops endlessly cannot be part of a sequence");
    at = std::max(at, 0.0);
    tween->inSequence_ = true;
    // upper_bound places a tween after those with the same start, so of two joined tweens on one
    // value the later added writes last when playing forwards.
    auto pos = std::upper_bound(parts_.begin(), parts_.end(), at, [](double t, const Part& p) { return t < p.start; });
    parts_.insert(pos, Part{at, tween});
    lastStart_ = at;
    Grow(at + tween->fullDuration());
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    CheckOpen("AppendInterval");
    if (seconds > 0) SetDuration(duration() + seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    CheckOpen("PrependInterval");
    if (seconds <= 0) return *this;
    // Parts and calls shift by the same amount, so both lists stay sorted.
    for (auto& p : parts_) p.start += seconds;
    for (auto& c : calls_) c.at += seconds;
    lastStart_ += seconds;
    SetDuration(duration() + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(duration(), std::move(fn)); }

Sequence& Sequence::InsertCallback(double at, std::function<void()> fn) {
    CheckOpen("InsertCallback");
    at = std::max(at, 0.0);
    auto pos = std::upper_bound(calls_.begin(), calls_.end(), at, [](double t, const Call& c) { return t < c.at; });
    calls_.insert(pos, Call{at, std::move(fn)});
    Grow(at);
    return *this;
}

void Sequence::Render(double from, double to, bool jump) {
    const bool forward = to >= from;
    const double reach = std::max(from, to);
    auto place = [&](Part& p) {
        Tween& t = *p.tween;
        if (!t.TargetAlive()) return;
        // A part that has started is still placed when playback goes back before its start, as it
        // must return to its start value.
        if (!t.hasStarted() && p.start > reach + kTimeEpsilon) return;  // not reached yet
        t.Goto(to - p.start);  // clamped by the part, which notes having been passed by
    };
    // Forwards in start order, backwards in reverse, so parts on one value chain correctly.
    if (forward)
        for (size_t i = 0; i < parts_.size(); ++i) place(parts_[i]);
    else
        for (size_t i = parts_.size(); i-- > 0;) place(parts_[i]);
    if (jump) return;
    // Callbacks may kill the sequence; copies keep each one alive while it runs.
    if (forward) {
        // The window leaves out `from` and includes `to`, so adjoining steps run a callback once:
        // one at 2 s runs in the step 1 to 2, not in 2 to 3.
        for (size_t i = 0; i < calls_.size() && !isKilled(); ++i)
            if (calls_[i].at > from + kTimeEpsilon && calls_[i].at <= to + kTimeEpsilon && calls_[i].fn) {
                auto fn = calls_[i].fn;
                fn();
            }
    } else {
        // Mirrored for playing backwards: `to` is included and `from` is not, and later callbacks
        // run first.
        for (size_t i = calls_.size(); i-- > 0 && !isKilled();)
            if (calls_[i].at >= to - kTimeEpsilon && calls_[i].at < from - kTimeEpsilon && calls_[i].fn) {
                auto fn = calls_[i].fn;
                fn();
            }
    }
}

}  // namespace engine::tween
