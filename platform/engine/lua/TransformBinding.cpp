/*
 * Lets scripts place scene objects and walk their hierarchy through TransformHandle values.
 * Placement properties read and write the Transform inside the object, while parent and child
 * calls go to the scene object itself and wrap the results in new handles. Because handles are
 * made afresh, they compare by the object they hold, not by identity.
 */
#include <stdexcept>
#include <string>

#include "platform/engine/Quaternion.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/TransformHandle.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {

using H = TransformHandle;

// A field of the placement as a read-write property.
template <Vec3 Transform::*F>
auto Get() {
    // The field is a template argument, so the lambda captures nothing. It returns a copy of the
    // vector: changing that copy does not move the object until it is assigned back.
    return [](const H& h) { return h.get().*F; };
}
template <Vec3 Transform::*F>
auto Set() {
    // Replaces all three components at once.
    return [](H& h, const Vec3& v) { h.get().*F = v; };
}

}  // namespace

void BindTransform(ClassRegistry& classes) {
    // Rotation is stored as Euler angles; localRotation is converted on each read and write. One
    // rotation can be written as several sets of angles, so localEulerAngles may read differently
    // after a rotation is read and assigned back.
    classes.Class<H>("Transform")
        .Property("localPosition", Get<&Transform::localPosition>(), Set<&Transform::localPosition>())
        .Property("localEulerAngles", Get<&Transform::localEulerAngles>(), Set<&Transform::localEulerAngles>())
        .Property("localScale", Get<&Transform::localScale>(), Set<&Transform::localScale>())
        .Property(
            "localRotation", [](const H& h) { return Quaternion::Euler(h.get().localEulerAngles); },
            [](H& h, const Quaternion& q) { h.get().localEulerAngles = q.eulerAngles(); })
        .Property(
            "position", [](const H& h) { return h.get().position(); },
            [](H& h, const Vec3& v) { h.get().SetPosition(v); })
        .Property("sceneObject", [](const H& h) { return h.object; })
        .Property("parent",
                  [](const H& h) -> std::optional<H> {
                      // An object without a parent gives an empty optional, since a handle around
                      // null would fail on its first use.
                      if (!h.object->parent()) return std::nullopt;
                      return H{h.object->parent()->Ref()};
                  })
        .Property("childCount", [](const H& h) { return static_cast<int>(h.object->children().size()); })
        .Method("GetChild",
                [](const H& h, int i) {
                    const auto& c = h.object->children();
                    // Indices start at 0: with three children, 0 to 2 are accepted, and 3 or -1
                    // throws. The size is cast to int so that a negative index is compared as a
                    // signed number.
                    if (i < 0 || i >= static_cast<int>(c.size()))
                        throw std::out_of_range("Transform.GetChild: \"" + h.object->Name() + "\" has no child " +
                                                std::to_string(i));
                    return H{c[i]};
                })
        .Method(
            "SetParent",
            [](H& h, const std::optional<H>& parent) { h.object->SetParent(parent ? parent->object.get() : nullptr); })
        .Method("Find",
                [](const H& h, const std::string& path) -> std::optional<H> {
                    auto child = h.object->FindChild(path);
                    // A path that matches nothing is an ordinary result here, unlike a bad index
                    // in GetChild, which throws.
                    if (!child) return std::nullopt;
                    return H{child};
                })
        .Method("Translate", [](H& h, const Vec3& by) { h.get().localPosition = h.get().localPosition + by; })
        .ValueEquality()
        .ToString([](const H& h) { return h.object->Name() + " (Transform)"; });
}

}  // namespace engine::lua
