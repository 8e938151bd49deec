#pragma once
// Shakes a scene object's local position or rotation around where it was when the tween
// started: `vibrato` shakes per second towards random offsets of up to `strength` on each
// axis, each turned at most `randomness` degrees from the previous one, fading out over
// the duration when asked, and back to the start at the end.
#include <memory>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"

namespace engine {
class SceneObject;
}

namespace engine::tween {

enum class ShakeKind { Position, Rotation };

struct ShakeOptions {
    double duration = 1;
    Vec3 strength{1, 1, 1};
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
};

class ShakeTween : public Tween {
public:
    ShakeTween(const std::shared_ptr<SceneObject>& target, ShakeKind kind, const ShakeOptions& options);
    const std::vector<Vec3>& points() const { return points_; }

protected:
    void Apply(double t) override;

private:
    SceneObject* object_;
    ShakeKind kind_;
    Vec3 start_;
    std::vector<Vec3> points_;  // offsets at each shake, ending at zero
};

}  // namespace engine::tween
