#pragma once
// Everything the scripts see of the host, registered in one pass (ScriptInterface.cpp).
namespace engine::lua {
class ClassRegistry;
}

namespace corvane {

// Binds every host class and engine kind in the scripts' order, then writes the time it took
// to the engine log ("Register lua type cost time: {0}", seconds).
void RegisterHostBindings(engine::lua::ClassRegistry& classes);

}  // namespace corvane
