#pragma once
// The binding layer's own scripts, built into the host and run by LuaState::Start. Each
// gets the host's table of helper functions as its chunk argument.
namespace engine::lua {

extern const char* const kFrameEventsScript;  // FrameEvents: per-frame events
extern const char* const kRoutineScript;      // Routine: script routines and their waits

}  // namespace engine::lua
