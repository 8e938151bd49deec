/*
 * Lets scripts read and set a camera's projection fields, convert points between screen and world,
 * and hook into its pre-render event. The main camera is read from the class itself, with no
 * instance needed.
 */
#include "platform/engine/Camera.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindCamera(ClassRegistry& classes) {
    classes.Class<Camera>("Camera")
        .Base<Component>()
        .StaticProperty("main", &Camera::main)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        // fn(camera) once a frame while enabled; returns a token for RemovePreRender.
        .Method("AddPreRender",
                [](Camera& c, std::function<void(std::shared_ptr<Camera>)> fn) {
                    // The listener token crosses to the script as a double, which holds whole
                    // numbers exactly up to 2^53. RemovePreRender casts it back to uint64_t, so
                    // the script must return it unchanged.
                    return static_cast<double>(c.onPreRender.AddListener(std::move(fn)));
                })
        .Method("RemovePreRender",
                [](Camera& c, double token) { c.onPreRender.RemoveListener(static_cast<uint64_t>(token)); });
}

}  // namespace engine::lua
