#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/lua/TweenBindings.h"

namespace engine::tween {

namespace {

using ObjectRef = std::shared_ptr<SceneObject>;
using TweenRef = std::shared_ptr<Tween>;

// A tween of a scene object's placement towards (x, y, z).
template <auto Make>
TweenRef Placement(const ObjectRef& target, float x, float y, float z, double duration) {
    if (!Alive(target)) throw std::invalid_argument("no live scene object was given to tween");
    return Make(target, Vec3{x, y, z}, duration);
}

template <class T>
void CheckAlive(const std::shared_ptr<T>& target) {
    if (!Alive(target)) throw std::invalid_argument("no live component was given to tween");
}

}  // namespace

void BindTweenManager(engine::lua::ClassRegistry& classes) {
    classes.Class<TweenManager>("TweenManager")
        .Function("Move", &Placement<&TweenManager::Move>)
        .Function("LocalMove", &Placement<&TweenManager::LocalMove>)
        .Function("Scale", &Placement<&TweenManager::Scale>)
        .Function("Rotate",
                  [](const ObjectRef& target, float x, float y, float z, double duration,
                     std::optional<RotateMode> mode) -> TweenRef {
                      if (!Alive(target)) throw std::invalid_argument("no live scene object was given to tween");
                      return TweenManager::Rotate(target, {x, y, z}, duration, mode.value_or(RotateMode::Fast));
                  })
        .Function("Fade",
                  [](const std::shared_ptr<ui::Graphic>& g, float alpha, double duration) -> TweenRef {
                      CheckAlive(g);
                      return TweenManager::Fade(g, alpha, duration);
                  })
        .Function("Fade",
                  [](const std::shared_ptr<ui::CanvasGroup>& g, float alpha, double duration) -> TweenRef {
                      CheckAlive(g);
                      return TweenManager::Fade(g, alpha, duration);
                  })
        .Function("Color",
                  [](const std::shared_ptr<ui::Graphic>& g, float r, float gr, float b, float a,
                     double duration) -> TweenRef {
                      CheckAlive(g);
                      return TweenManager::Color(g, ui::Color{r, gr, b, a}, duration);
                  })
        .Function(
            "To",
            [](std::function<double()> get, std::function<void(double)> set, double to, double duration) -> TweenRef {
                if (!get || !set) throw std::invalid_argument("To needs a getter and a setter function");
                return TweenManager::To<double>(
                    std::move(get), [set](const double& v) { set(v); }, to, duration);
            })
        .Function("NewSequence", [] { return TweenManager::NewSequence(); })
        .Function("Kill",
                  [](const std::shared_ptr<Object>& target, std::optional<bool> complete) {
                      return TweenManager::Instance().Kill(target.get(), complete.value_or(false));
                  })
        .Function(
            "KillAll",
            [](std::optional<bool> complete) { return TweenManager::Instance().KillAll(complete.value_or(false)); })
        .Function("ActiveCount", [] { return static_cast<int>(TweenManager::Instance().ActiveCount()); });
}

}  // namespace engine::tween
