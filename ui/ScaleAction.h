#pragma once
// A pulse: when first enabled, the object's local scale tweens from its current value to
// `scale` over moveTime seconds, linear, back and forth forever.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine::tween {
class Tween;
}

class ScaleAction : public engine::Component {
public:
    engine::Vec3 scale{1.2f, 1.2f, 1.2f};
    float moveTime = 0.9f;
    float delyTime = 0;  // not used

    // Sets the object's local scale back to (1, 1, 1).
    void Reset();
    const std::shared_ptr<engine::tween::Tween>& pulse() const { return pulse_; }

    void OnEnable() override;
    // scale ([x, y, z]), moveTime, delyTime
    void ReadFields(const engine::ComponentFields& fields) override;

private:
    std::shared_ptr<engine::tween::Tween> pulse_;
};
