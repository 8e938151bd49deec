#pragma once
// The log system's one class the scripts see, LevelPrint; called from the host's registration
// list (app/lua/ScriptInterface.cpp).
namespace engine::lua {
class ClassRegistry;
}

namespace corvane {

void BindLevelPrint(engine::lua::ClassRegistry& classes);

}  // namespace corvane
