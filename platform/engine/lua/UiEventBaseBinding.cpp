#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/UiEvent.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

// Registers what the event kinds have in common, counting and clearing listeners, so that each
// kind based on it need not bind these itself.
void BindUiEventBase(ClassRegistry& classes) {
    classes.Class<ui::UiEventBase>("UiEventBase")
        .Property("ListenerCount", [](const ui::UiEventBase& e) { return static_cast<int>(e.ListenerCount()); })
        .Method("RemoveAllListeners", &ui::UiEventBase::RemoveAllListeners);
}

}  // namespace engine::lua
