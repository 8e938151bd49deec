/*
 * Publishes the key codes to scripts under the names KeyCodeName gives them.
 */
#include "platform/engine/Input.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindKeyCode(ClassRegistry& classes) {
    auto cls = classes.Class<KeyCode>("KeyCode");
    // Relies on the codes running from 0 to kKeyCodeCount - 1 without gaps.
    for (size_t i = 0; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        cls.EnumValue(KeyCodeName(key), key);
    }
}

}  // namespace engine::lua
