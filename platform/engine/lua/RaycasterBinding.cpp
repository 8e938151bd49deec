#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Raycaster.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindRaycaster(ClassRegistry& classes) {
    using ui::Raycaster;
    classes.Class<Raycaster>("Raycaster")
        .Base<Component>()
        // The graphics under a screen point, topmost first.
        .Method("Raycast", &Raycaster::Raycast);
}

}  // namespace engine::lua
