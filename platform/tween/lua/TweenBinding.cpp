/*
 * Exposes the settings, callbacks, playback control and state of a tween to scripts. The setters
 * and callback hooks run the C++ call and hand the same tween back through Self as a shared
 * pointer, so the tween must already be owned by one. Arguments a script may leave out arrive as
 * std::optional and get their default in the lambda. The state properties are bound straight to
 * member functions of Tween.
 */
#include <functional>
#include <memory>
#include <optional>

#include "platform/lua/ClassBuilder.h"
#include "platform/tween/Tween.h"
#include "platform/tween/lua/TweenBindings.h"

namespace engine::tween {

namespace {
using TweenRef = std::shared_ptr<Tween>;
// Settings and callbacks return the tween itself, so scripts can chain them.
TweenRef Self(Tween& t) { return t.shared_from_this(); }
}  // namespace

// Pause, Play, Kill and Goto return nothing, so a script can only put them last in a chain. Kill
// without an argument means Kill(false).
void BindTween(engine::lua::ClassRegistry& classes) {
    classes.Class<Tween>("Tween")
        .Method("SetEase", [](Tween& t, Ease e) { return Self(t.SetEase(e)); })
        .Method("SetLoops",
                [](Tween& t, int loops, std::optional<LoopType> type) {
                    // The loop type falls back to Restart, so SetLoops(3) from a script becomes
                    // SetLoops(3, LoopType::Restart).
                    return Self(t.SetLoops(loops, type.value_or(LoopType::Restart)));
                })
        .Method("SetDelay", [](Tween& t, double seconds) { return Self(t.SetDelay(seconds)); })
        .Method("SetUnscaled", [](Tween& t, bool on) { return Self(t.SetUnscaled(on)); })
        .Method("SetTarget", [](Tween& t, const std::shared_ptr<Object>& o) { return Self(t.SetTarget(o)); })
        .Method("OnStart", [](Tween& t, std::function<void()> fn) { return Self(t.OnStart(std::move(fn))); })
        .Method("OnUpdate", [](Tween& t, std::function<void()> fn) { return Self(t.OnUpdate(std::move(fn))); })
        .Method("OnStepComplete",
                [](Tween& t, std::function<void(int)> fn) { return Self(t.OnStepComplete(std::move(fn))); })
        .Method("OnComplete", [](Tween& t, std::function<void()> fn) { return Self(t.OnComplete(std::move(fn))); })
        .Method("OnKill", [](Tween& t, std::function<void()> fn) { return Self(t.OnKill(std::move(fn))); })
        .Method("Pause", [](Tween& t) { t.Pause(); })
        .Method("Play", [](Tween& t) { t.Play(); })
        .Method("Kill", [](Tween& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); })
        .Method("Goto", [](Tween& t, double position) { t.Goto(position); })
        .Property("duration", &Tween::duration)
        .Property("fullDuration", &Tween::fullDuration)
        .Property("delay", &Tween::delay)
        .Property("loops", &Tween::loops)
        .Property("position", &Tween::position)
        .Property("completedLoops", &Tween::completedLoops)
        .Property("isPlaying", &Tween::isPlaying)
        .Property("isComplete", &Tween::isComplete)
        .Property("isKilled", &Tween::isKilled)
        .Property("isActive", &Tween::IsActive);
}

}  // namespace engine::tween
