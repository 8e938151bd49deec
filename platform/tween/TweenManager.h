#pragma once
// Runs every live tween once per frame, on game time. Its runner component sits on a hidden
// object that survives scene changes; it is made on the first tween of an engine.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/tween/ShakeTween.h"

namespace engine::tween {

class TweenManager : public Component {
public:
    static TweenManager& Instance();
    void Add(const std::shared_ptr<Tween>& tween);
    size_t ActiveCount() const { return tweens_.size(); }
    void Update() override;

    static std::shared_ptr<ShakeTween> ShakePosition(const std::shared_ptr<SceneObject>& target, const ShakeOptions& o);
    static std::shared_ptr<ShakeTween> ShakeRotation(const std::shared_ptr<SceneObject>& target, const ShakeOptions& o);

private:
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace engine::tween
