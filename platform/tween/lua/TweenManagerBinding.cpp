/*
 * Gives scripts the tween factories of TweenManager, along with its kill and count calls. Function
 * templates stamp out the overloads that differ only in the kind of target or value, and
 * BindTweenManager instantiates them on one class builder. The factories that take a target pass
 * it through Live or LiveComponent first, so a dead or missing one raises an error before a tween
 * is made. Results are returned as a shared Tween, the type whose settings scripts can chain.
 */
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector4.h"
#include "platform/engine/lua/TransformHandle.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/lua/TweenBindings.h"

namespace engine::tween {

namespace {

using ObjectRef = std::shared_ptr<SceneObject>;
using TweenRef = std::shared_ptr<Tween>;
using Builder = engine::lua::ClassBuilder<TweenManager>;
using engine::lua::TransformHandle;

// Returns its own argument, so the check can wrap the target inside a factory call. The result is
// a reference to that argument and must not be kept beyond it.
const ObjectRef& Live(const ObjectRef& target) {
    if (!Alive(target)) throw std::invalid_argument("no live scene object was given to tween");
    return target;
}
// A transform handle is reduced to the scene object it holds, so both kinds of target reach the
// same factory and the same check.
const ObjectRef& Live(const TransformHandle& target) { return Live(target.object); }

// The counterpart of Live for UI components. It is a template so that the caller keeps the
// concrete pointer type, which selects the Graphic or the CanvasGroup overload of Fade.
template <class T>
const std::shared_ptr<T>& LiveComponent(const std::shared_ptr<T>& target) {
    if (!Alive(target)) throw std::invalid_argument("no live component was given to tween");
    return target;
}

// A tween of a scene object's placement, given the object or its transform (`Target`), and
// the end as three numbers or a Vector3.
template <auto Make, class Target>
void PlacementOf(Builder& cls, const char* name) {
    // Both forms are registered under one name: the end as three loose numbers, or as one Vec3.
    // The seconds come last in either.
    cls.Function(name,
                 [](const Target& t, float x, float y, float z, double s) -> TweenRef {
                     // Make is a template argument and not a captured value, so the lambda needs
                     // no capture to call the chosen factory.
                     return Make(Live(t), Vec3{x, y, z}, s);
                 })
        .Function(name, [](const Target& t, const Vec3& to, double s) -> TweenRef { return Make(Live(t), to, s); });
}

// Two target kinds times two ways to give the end make four registrations per name.
template <auto Make>
void Placement(Builder& cls, const char* name) {
    PlacementOf<Make, ObjectRef>(cls, name);
    PlacementOf<Make, TransformHandle>(cls, name);
}

// The same for a rotation, with the way it turns (Fast when left out).
template <class Target>
void Rotation(Builder& cls) {
    // Rotate takes a mode after the seconds, which the lambdas in PlacementOf have no parameter
    // for, so it has a template of its own.
    cls.Function("Rotate",
                 [](const Target& t, float x, float y, float z, double s, std::optional<RotateMode> mode) -> TweenRef {
                     return TweenManager::Rotate(Live(t), {x, y, z}, s, mode.value_or(RotateMode::Fast));
                 })
        .Function("Rotate", [](const Target& t, const Vec3& to, double s, std::optional<RotateMode> mode) -> TweenRef {
            return TweenManager::Rotate(Live(t), to, s, mode.value_or(RotateMode::Fast));
        });
}

// Any value of type T through a getter/setter pair of script functions.
template <class T>
void ValueTo(Builder& cls) {
    cls.Function("To", [](std::function<T()> get, std::function<void(T)> set, const T& to, double s) -> TweenRef {
        // Both functions are checked before anything is moved. An empty std::function would
        // otherwise throw only when the tween first called it, far from the script line that
        // passed it.
        if (!get || !set) throw std::invalid_argument("TweenManager.To needs a getter and a setter function");
        // The getter is moved into the tween, while the setter is captured by copy in a lambda
        // that takes the value by const reference and passes it on to the script function.
        return TweenManager::To<T>(
            std::move(get), [set](const T& v) { set(v); }, to, s);
    });
}

}  // namespace

void BindTweenManager(engine::lua::ClassRegistry& classes) {
    auto cls = classes.Class<TweenManager>("TweenManager");
    Placement<&TweenManager::Move>(cls, "Move");
    Placement<&TweenManager::LocalMove>(cls, "LocalMove");
    Placement<&TweenManager::Scale>(cls, "Scale");
    // Rotation is instantiated once per target kind, as Placement does internally for the other
    // transforms.
    Rotation<ObjectRef>(cls);
    Rotation<TransformHandle>(cls);
    cls.Function("Fade",
                 [](const std::shared_ptr<ui::Graphic>& g, float alpha, double s) -> TweenRef {
                     return TweenManager::Fade(LiveComponent(g), alpha, s);
                 })
        .Function("Fade",
                  [](const std::shared_ptr<ui::CanvasGroup>& g, float alpha, double s) -> TweenRef {
                      return TweenManager::Fade(LiveComponent(g), alpha, s);
                  })
        .Function("Color",
                  [](const std::shared_ptr<ui::Graphic>& g, float r, float gr, float b, float a, double s) -> TweenRef {
                      return TweenManager::Color(LiveComponent(g), ui::Color{r, gr, b, a}, s);
                  })
        .Function("Color", [](const std::shared_ptr<ui::Graphic>& g, const ui::Color& to, double s) -> TweenRef {
            return TweenManager::Color(LiveComponent(g), to, s);
        });
    // Scripts can tween exactly the value types listed here through To; another type needs its own
    // line.
    ValueTo<double>(cls);
    ValueTo<Vec2>(cls);
    ValueTo<Vec3>(cls);
    ValueTo<Vec4>(cls);
    ValueTo<Quaternion>(cls);
    ValueTo<ui::Color>(cls);
    ValueTo<ui::Rect>(cls);
    ValueTo<std::string>(cls);
    cls.Function("NewSequence", [] { return TweenManager::NewSequence(); })
        .Function("Kill",
                  [](const std::shared_ptr<Object>& target, std::optional<bool> complete) {
                      // There is no Live check here, unlike in the factories: the raw pointer is
                      // passed on as it is, and an empty reference arrives as nullptr. Leaving out
                      // complete means false.
                      return TweenManager::Instance().Kill(target.get(), complete.value_or(false));
                  })
        .Function("Kill",
                  [](const TransformHandle& target, std::optional<bool> complete) {
                      // A transform's tweens are its scene object's.
                      return TweenManager::Instance().Kill(target.object.get(), complete.value_or(false));
                  })
        .Function(
            "KillAll",
            [](std::optional<bool> complete) { return TweenManager::Instance().KillAll(complete.value_or(false)); })
        .Function("ActiveCount", [] { return static_cast<int>(TweenManager::Instance().ActiveCount()); });
}

}  // namespace engine::tween
