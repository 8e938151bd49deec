#include "platform/tween/Tween.h"

namespace engine::tween {

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        elapsed_ = duration_;
        Apply(1.0);
        Finish();
        return;
    }
    killed_ = true;
}

bool Tween::Tick(double dt) {
    if (!IsActive()) return false;
    auto target = target_.lock();
    if (!target || !target->IsAlive()) {
        killed_ = true;
        return false;
    }
    elapsed_ += dt;
    if (elapsed_ >= duration_) {
        elapsed_ = duration_;
        Apply(1.0);
        Finish();
        return false;
    }
    Apply(duration_ > 0 ? elapsed_ / duration_ : 1.0);
    return true;
}

void Tween::Finish() {
    complete_ = true;
    if (onComplete_) {
        auto fn = std::move(onComplete_);
        fn();
    }
}

}  // namespace engine::tween
