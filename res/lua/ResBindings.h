#pragma once
// The resource subsystem's class the scripts see, Pevrin.ResourceManager; called from the
// host's registration list (app/lua/ScriptInterface.cpp).
namespace engine::lua {
class ClassRegistry;
}

namespace corvane {

void BindResourceManager(engine::lua::ClassRegistry& classes);

}  // namespace corvane
