/*
 * Gives scripts the host's static helpers as functions that need no object. The resource and sound
 * manager getters go through lambdas that cast the result up to engine::Component, so scripts get
 * plain components; the cast needs the full manager types, hence their headers.
 */
#include <memory>

#include "app/bootstrap/AppMainManager.h"
#include "app/host/LuaHelper.h"
#include "app/lua/AppBindings.h"
#include "app/sound/SoundManager.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "res/script/ResourceManager.h"

namespace corvane {

void BindLuaHelper(engine::lua::ClassRegistry& classes) {
    classes.Class<LuaHelper>("LuaHelper")
        .Function("GetType", &LuaHelper::GetType)
        .Function("GetResManager",
                  [] { return std::static_pointer_cast<engine::Component>(LuaHelper::GetResManager()); })
        .Function("GetSoundManager",
                  [] { return std::static_pointer_cast<engine::Component>(LuaHelper::GetSoundManager()); })
        .Function("OnCallLuaFunc", &LuaHelper::OnCallLuaFunc)
        .Function("OnJsonCallFunc", &LuaHelper::OnJsonCallFunc)
        .Function("GetGameManager", &LuaHelper::GetGameManager);
}

}  // namespace corvane
