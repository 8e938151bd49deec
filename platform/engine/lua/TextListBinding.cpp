#include <memory>
#include <string>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/lua/ListBinding.h"

namespace engine::lua {

// Gives scripts a list of strings through the shared list binding.
void BindTextList(ClassRegistry& classes) { BindListKind<std::string>(classes, "TextList"); }

}  // namespace engine::lua
