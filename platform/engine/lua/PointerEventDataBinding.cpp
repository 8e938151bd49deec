/*
 * Lets scripts create pointer event data and read or write its positions, delta and button as
 * fields, so a script can fill in an event of its own.
 */
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/PointerHandlers.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindPointerEventData(ClassRegistry& classes) {
    using ui::PointerEventData;
    classes.Class<PointerEventData>("PointerEventData")
        .Constructor<>()
        .Field("position", &PointerEventData::position)
        .Field("pressPosition", &PointerEventData::pressPosition)
        .Field("delta", &PointerEventData::delta)
        .Field("button", &PointerEventData::button);
}

}  // namespace engine::lua
