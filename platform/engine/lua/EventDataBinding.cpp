/*
 * Lets scripts create event data and mark it with Use or clear it with Reset; the used flag itself
 * has no setter.
 */
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/EventData.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindEventData(ClassRegistry& classes) {
    using ui::EventData;
    classes.Class<EventData>("EventData")
        .Constructor<>()
        .Property("used", &EventData::used)
        .Method("Use", &EventData::Use)
        .Method("Reset", &EventData::Reset);
}

}  // namespace engine::lua
