/*
 * Defines the two built-in Lua scripts as string constants, with text from included files.
 */
#include "platform/lua/BaseScripts.h"

namespace engine::lua {

const char* const kFrameEventsScript =
#include "platform/lua/scripts/FrameEvents.lua.inc"
    ;

const char* const kRoutineScript =
#include "platform/lua/scripts/Routine.lua.inc"
    ;

}  // namespace engine::lua
