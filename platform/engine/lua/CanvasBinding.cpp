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
        .Method("RebuildGraphics", &Canvas::RebuildGraphics);
}

}  // namespace engine::lua
