/*
 * Exposes canvas groups to scripts as a kind of Component. Writes to alpha go through SetAlpha,
 * whereas the three flags are bound as fields and change without a setter running.
 */
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindCanvasGroup(ClassRegistry& classes) {
    using ui::CanvasGroup;
    classes.Class<CanvasGroup>("CanvasGroup")
        .Base<Component>()
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine::lua
