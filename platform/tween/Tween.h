#pragma once
// A tween: a value driven over time towards an end, ticked once per frame by the
// TweenManager. Tweens on a scene object stop when the object is destroyed.
#include <functional>
#include <memory>

#include "platform/engine/Object.h"

namespace engine::tween {

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    double duration() const { return duration_; }
    double elapsed() const { return elapsed_; }
    bool isComplete() const { return complete_; }
    bool isKilled() const { return killed_; }
    bool IsActive() const { return !complete_ && !killed_; }

    // Stops the tween where it is (complete: jump to the end first).
    void Kill(bool complete = false);
    std::shared_ptr<Tween> OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return shared_from_this();
    }

    // Advances by `dt` seconds; returns false once the tween has ended.
    bool Tick(double dt);

protected:
    explicit Tween(double duration, std::weak_ptr<Object> target)
        : duration_(duration > 0 ? duration : 0), target_(std::move(target)) {}
    // Applies the state at `t` in [0, 1].
    virtual void Apply(double t) = 0;

private:
    void Finish();
    double duration_;
    double elapsed_ = 0;
    bool complete_ = false;
    bool killed_ = false;
    std::weak_ptr<Object> target_;
    std::function<void()> onComplete_;
};

}  // namespace engine::tween
