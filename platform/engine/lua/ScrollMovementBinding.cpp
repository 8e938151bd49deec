#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/ScrollMovement.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

// Names the three scroll movement modes for scripts. The names are written out by hand, so a mode
// added to the host enum stays unknown to scripts until it is listed here.
void BindScrollMovement(ClassRegistry& classes) {
    using ui::ScrollMovement;
    classes.Class<ScrollMovement>("ScrollMovement")
        .EnumValue("Unrestricted", ScrollMovement::Unrestricted)
        .EnumValue("Elastic", ScrollMovement::Elastic)
        .EnumValue("Clamped", ScrollMovement::Clamped);
}

}  // namespace engine::lua
