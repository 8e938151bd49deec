#pragma once
// The tweening library as the scripts see it: one Bind function per bound class, each in its
// own file here, called in the interface's registration order.
namespace engine::lua {
class ClassRegistry;
}

namespace engine::tween {

void BindEase(engine::lua::ClassRegistry& classes);          // Ease: the curves, as numbers
void BindLoopType(engine::lua::ClassRegistry& classes);      // LoopType.Restart, LoopType.Yoyo
void BindRotateMode(engine::lua::ClassRegistry& classes);    // RotateMode.Fast, ...
void BindTween(engine::lua::ClassRegistry& classes);         // Tween: settings, callbacks, control
void BindSequence(engine::lua::ClassRegistry& classes);      // Sequence: Append, Join, Insert, ...
void BindTweenManager(engine::lua::ClassRegistry& classes);  // TweenManager: the factories

}  // namespace engine::tween
