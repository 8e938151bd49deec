/*
 * Exposes the eases to Lua straight from the EaseNames table, so an ease added there needs no
 * change here.
 */
#include "platform/lua/ClassBuilder.h"
#include "platform/tween/Ease.h"
#include "platform/tween/lua/TweenBindings.h"

namespace engine::tween {

void BindEase(engine::lua::ClassRegistry& classes) {
    auto cls = classes.Class<Ease>("Ease");
    int count = 0;
    const EaseName* names = EaseNames(&count);
    for (int i = 0; i < count; ++i) cls.EnumValue(names[i].name, names[i].ease);
}

}  // namespace engine::tween
