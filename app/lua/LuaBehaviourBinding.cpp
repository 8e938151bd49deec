/*
 * Exposes the click and value-changed listener calls of a behaviour component to scripts. The
 * class names engine::Component as its base, and its dotted name puts it under Pevrin instead of
 * among the global classes.
 */
#include "app/bridge/LuaBehaviour.h"
#include "app/lua/AppBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace corvane {

void BindLuaBehaviour(engine::lua::ClassRegistry& classes) {
    classes.Class<Pevrin::LuaBehaviour>("Pevrin.LuaBehaviour")
        .Base<engine::Component>()
        .Method("AddClick", &Pevrin::LuaBehaviour::AddClick)
        .Method("RemoveAllListeners", &Pevrin::LuaBehaviour::RemoveAllListeners)
        .Method("AddValueChanged", &Pevrin::LuaBehaviour::AddValueChanged)
        .Method("RemoveClick", &Pevrin::LuaBehaviour::RemoveClick)
        .Method("ClearClick", &Pevrin::LuaBehaviour::ClearClick);
}

}  // namespace corvane
