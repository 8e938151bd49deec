#pragma once
// The application host's classes as the scripts see them, registered in the order the
// host binds everything (RegisterHostBindings).
namespace engine::lua {
class ClassRegistry;
}

namespace corvane {

// LuaProfiler, AppClientDefineConst, LuaHelper, AppMainManager.
void RegisterAppGlobals(engine::lua::ClassRegistry& classes);
// Pevrin.Util and Pevrin.LuaBehaviour.
void RegisterBridgeClasses(engine::lua::ClassRegistry& classes);
void RegisterLevelPrintClass(engine::lua::ClassRegistry& classes);
// SoundManager (a global, right after AppMainManager) and Pevrin.ResourceManager (right
// after Pevrin.LuaBehaviour).
void RegisterSoundManagerClass(engine::lua::ClassRegistry& classes);
void RegisterResourceManagerClass(engine::lua::ClassRegistry& classes);

// Everything the scripts see, in order: the host's global classes, the engine types, the
// bridge classes, LevelPrint. Writes the time it took to the engine log.
void RegisterHostBindings(engine::lua::ClassRegistry& classes);

}  // namespace corvane
