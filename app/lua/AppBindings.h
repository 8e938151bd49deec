#pragma once
// The application host's classes as the scripts see them: one Bind<Class> per bound class, each
// in its own file beside this header, called from the registration list (ScriptInterface.cpp).
namespace engine::lua {
class ClassRegistry;
}

namespace corvane {

void BindLuaProfiler(engine::lua::ClassRegistry& classes);
void BindAppClientDefineConst(engine::lua::ClassRegistry& classes);
void BindLuaHelper(engine::lua::ClassRegistry& classes);
void BindAppMainManager(engine::lua::ClassRegistry& classes);
void BindSoundManager(engine::lua::ClassRegistry& classes);
void BindUtil(engine::lua::ClassRegistry& classes);
void BindLuaBehaviour(engine::lua::ClassRegistry& classes);

}  // namespace corvane
