#pragma once
// Runs every playing tween of an engine once per frame, in the update phase. Its component
// sits on a hidden object ("[Tweens]") that survives scene changes, made on the first tween
// of an engine, so each engine has its own tweens.
//
// Each frame a tween moves by the game time (or real time, for SetUnscaled) that passed since
// the manager last looked at it; a new tween is looked at first when it is made, so it
// starts moving in the next frame whatever the order of components. Before moving a tween
// the manager checks its target: a destroyed target (scene object or component) kills it.
//
// The factories below make a tween, hand it to the manager and return it for settings;
// the target is the object the tween changes.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Color.h"
#include "platform/tween/PropertyTween.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/ShakeTween.h"

namespace engine::ui {
class Graphic;
class CanvasGroup;
}  // namespace engine::ui

namespace engine::tween {

class TweenManager : public Component {
public:
    // The manager of the current engine (made when missing).
    static TweenManager& Instance();
    // Starts moving `tween` from the next frame (a tween already in a sequence is refused).
    void Add(const std::shared_ptr<Tween>& tween);
    // Tweens playing, paused or waiting to start (not those inside sequences).
    size_t ActiveCount() const;
    // Kills the tweens whose target is `target` (with `complete`: after moving them to their
    // end); returns how many.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    void Update() override;

    // World position, local position, local scale, local rotation (Euler degrees).
    static std::shared_ptr<PropertyTween<Vec3>> Move(const std::shared_ptr<SceneObject>& target, Vec3 to,
                                                     double duration);
    static std::shared_ptr<PropertyTween<Vec3>> LocalMove(const std::shared_ptr<SceneObject>& target, Vec3 to,
                                                          double duration);
    static std::shared_ptr<PropertyTween<Vec3>> Scale(const std::shared_ptr<SceneObject>& target, Vec3 to,
                                                      double duration);
    static std::shared_ptr<PropertyTween<Vec3>> Rotate(const std::shared_ptr<SceneObject>& target, Vec3 to,
                                                       double duration, RotateMode mode = RotateMode::Fast);
    // A graphic's colour alpha, a canvas group's alpha; a graphic's colour.
    static std::shared_ptr<PropertyTween<float>> Fade(const std::shared_ptr<ui::Graphic>& target, float to,
                                                      double duration);
    static std::shared_ptr<PropertyTween<float>> Fade(const std::shared_ptr<ui::CanvasGroup>& target, float to,
                                                      double duration);
    static std::shared_ptr<PropertyTween<ui::Color>> Color(const std::shared_ptr<ui::Graphic>& target, ui::Color to,
                                                           double duration);
    // Any value through a getter/setter pair (no target: give one with SetTarget).
    template <class T>
    static std::shared_ptr<PropertyTween<T>> To(typename PropertyTween<T>::Getter get,
                                                typename PropertyTween<T>::Setter set, T to, double duration) {
        auto t = std::make_shared<PropertyTween<T>>(std::move(get), std::move(set), to, duration);
        Instance().Add(t);
        return t;
    }
    static std::shared_ptr<Sequence> NewSequence();

    static std::shared_ptr<ShakeTween> ShakePosition(const std::shared_ptr<SceneObject>& target, const ShakeOptions& o);
    static std::shared_ptr<ShakeTween> ShakeRotation(const std::shared_ptr<SceneObject>& target, const ShakeOptions& o);

private:
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace engine::tween
