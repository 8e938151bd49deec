/*
 * Exposes Sequence to scripts as a class based on Tween. Each building method forwards to the C++
 * call of the same name and passes the reference that comes back through Self, so the script
 * receives a shared handle and can chain further calls.
 */
#include <functional>
#include <memory>

#include "platform/lua/ClassBuilder.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/lua/TweenBindings.h"

namespace engine::tween {

namespace {
using TweenRef = std::shared_ptr<Tween>;
// The pointer from shared_from_this is cast down to Sequence, which holds because the argument
// already is one. The sequence must be owned by a shared_ptr, or shared_from_this throws.
std::shared_ptr<Sequence> Self(Sequence& s) { return std::static_pointer_cast<Sequence>(s.shared_from_this()); }
}  // namespace

void BindSequence(engine::lua::ClassRegistry& classes) {
    classes.Class<Sequence>("Sequence")
        .Base<Tween>()
        .Method("Append", [](Sequence& s, const TweenRef& t) { return Self(s.Append(t)); })
        .Method("Join", [](Sequence& s, const TweenRef& t) { return Self(s.Join(t)); })
        .Method("Insert", [](Sequence& s, double at, const TweenRef& t) { return Self(s.Insert(at, t)); })
        .Method("AppendInterval", [](Sequence& s, double seconds) { return Self(s.AppendInterval(seconds)); })
        .Method("PrependInterval", [](Sequence& s, double seconds) { return Self(s.PrependInterval(seconds)); })
        .Method("AppendCallback",
                [](Sequence& s, std::function<void()> fn) { return Self(s.AppendCallback(std::move(fn))); })
        .Method("InsertCallback", [](Sequence& s, double at,
                                     std::function<void()> fn) { return Self(s.InsertCallback(at, std::move(fn))); })
        .Property("partCount", [](const Sequence& s) { return static_cast<int>(s.partCount()); });
}

}  // namespace engine::tween
