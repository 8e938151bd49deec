/*
 * Shakes an object by working out a list of offsets once, in the constructor, then placing the
 * object at its stored start value plus a point between two neighbouring offsets. Apply depends
 * only on t and these stored values, so playing back or looping shows the same path.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"

namespace engine::tween {

namespace {

Vec3& Field(SceneObject& o, ShakeKind kind) {
    return kind == ShakeKind::Position ? o.transform().localPosition : o.transform().localEulerAngles;
}

// Rotates the 2D direction (x, y) by `degrees` and keeps z's sign random.
Vec3 Direction(float angleDeg, float zSign) {
    const float a = angleDeg * static_cast<float>(M_PI / 180.0);
    return {std::cos(a), std::sin(a), zSign};
}

}  // namespace

ShakeTween::ShakeTween(const std::shared_ptr<SceneObject>& target, ShakeKind kind, const ShakeOptions& o)
    : Tween(o.duration), object_(target.get()), kind_(kind), start_(Field(*target, kind)) {
    SetTarget(target);
    auto& random = Engine::Current().random();
    // A duration of 0.5 with vibrato 10 gives 5 shakes. At least one is kept, so points_ is never
    // empty and Apply can index it.
    const int shakes = std::max(1, static_cast<int>(std::lround(o.duration * std::max(1, o.vibrato))));
    float angle = random.Range(0.0f, 360.0f);
    const float turn = std::clamp(o.randomness, 0.0f, 180.0f);
    for (int i = 0; i < shakes - 1; ++i) {
        // With 5 shakes the factors are 1, 0.8, 0.6 and 0.4; the fifth point is the zero below.
        const float decay = o.fadeOut ? 1.0f - static_cast<float>(i) / shakes : 1.0f;
        angle += 180.0f + random.Range(-turn, turn);  // roughly back and forth, turned at random
        Vec3 d = Direction(angle, random.Range(-1.0f, 1.0f));
        points_.push_back({d.x * o.strength.x * decay, d.y * o.strength.y * decay, d.z * o.strength.z * decay});
    }
    points_.push_back({0, 0, 0});
}

void ShakeTween::Apply(double t) {
    if (!object_->IsAlive()) return;
    const double pos = t * static_cast<double>(points_.size());
    // With 5 points, t = 0.5 gives pos 2.5: halfway from points_[1] to points_[2].
    const size_t i = std::min(points_.size() - 1, static_cast<size_t>(pos));
    const float f = static_cast<float>(pos - static_cast<double>(i));
    const Vec3 from = i == 0 ? Vec3{0, 0, 0} : points_[i - 1];
    const Vec3& to = points_[i];
    const Vec3 offset = t >= 1.0 ? Vec3{0, 0, 0} : from + (to - from) * f;
    Field(*object_, kind_) = start_ + offset;
}

}  // namespace engine::tween
