#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindSelectable(ClassRegistry& classes) {
    using ui::Selectable;
    classes.Class<Selectable>("Selectable")
        .Base<Component>()
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Method("IsInteractable", &Selectable::IsInteractable)
        // Acts as a press by the user; returns whether the element reacted.
        .Method("Press", &Selectable::Press);
}

}  // namespace engine::lua
