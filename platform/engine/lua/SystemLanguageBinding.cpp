/*
 * Offers the system languages to scripts as an enum, with names from SystemLanguageName.
 */
#include "platform/engine/SystemLanguage.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindSystemLanguage(ClassRegistry& classes) {
    auto cls = classes.Class<SystemLanguage>("SystemLanguage");
    // Walks the values 0 to Unknown inclusive, so the enum must stay free of gaps and keep Unknown
    // last.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        cls.EnumValue(SystemLanguageName(language), language);
    }
}

}  // namespace engine::lua
