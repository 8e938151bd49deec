#include <cstdint>
#include <functional>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindCanvas(ClassRegistry& classes) {
    using ui::Canvas;
    classes.Class<Canvas>("Canvas")
        .Base<Component>()
        .Field("sortOrder", &Canvas::sortOrder)
        .Property("isRootCanvas", &Canvas::isRootCanvas)
        .Method("Graphics", &Canvas::Graphics)
        // Rebuilds the meshes of the graphics marked dirty now (the frame does it after LateUpdate).
        .Method("RebuildGraphics", &Canvas::RebuildGraphics)
        // fn() once a frame, just before a root canvas rebuilds; the token removes it.
        .Method("AddWillRender",
                [](Canvas& c, std::function<void()> fn) { return static_cast<double>(c.willRender.AddListener(fn)); })
        .Method("RemoveWillRender",
                [](Canvas& c, double token) { c.willRender.RemoveListener(static_cast<uint64_t>(token)); });
}

}  // namespace engine::lua
