/*
 * Binds what drawable UI elements share, on top of Component. Colour and raycast target are
 * written through setters, and scripts can mark an element dirty or rebuild it themselves.
 */
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindGraphic(ClassRegistry& classes) {
    using ui::Graphic;
    classes.Class<Graphic>("Graphic")
        .Base<Component>()
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .Property("rectTransform",
                  [](const Graphic& g) {
                      auto* rt = g.rectTransform();
                      // The raw pointer is turned into a shared one, so the script's reference
                      // shares ownership; a null pointer stays null.
                      return rt ? std::static_pointer_cast<ui::RectTransform>(rt->shared_from_this()) : nullptr;
                  })
        .Method("SetAllDirty", &Graphic::SetAllDirty)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Method("Rebuild", &Graphic::Rebuild);
}

}  // namespace engine::lua
