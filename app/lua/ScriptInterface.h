#pragma once
// Everything the scripts see of the host, registered in one pass (ScriptInterface.cpp).
namespace engine::lua {
class ClassRegistry;
}

namespace corvane {

// Binds every host class and engine kind in the scripts' order. Touches nothing but the
// registry, so it may run on a helper thread (LuaManager::PrepareAhead).
void RegisterHostBindings(engine::lua::ClassRegistry& classes);

}  // namespace corvane
