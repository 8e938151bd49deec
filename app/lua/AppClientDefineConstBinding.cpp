/*
 * Exposes the client's constants to scripts as static members of one class, so a script reads them
 * without creating an object. Stored values are bound by address, while the two values that the
 * host gets from a function go through small getters.
 */
#include "app/bootstrap/AppClientDefineConst.h"
#include "app/lua/AppBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace corvane {

void BindAppClientDefineConst(engine::lua::ClassRegistry& classes) {
    using engine::lua::Access;
    // _FrameworkRoot is the one field bound without Access::ReadOnly; the other six fields carry
    // it. The two properties pass a getter and no setter.
    classes.Class<AppClientDefineConst>("AppClientDefineConst")
        .Constructor<>()
        .StaticField("_FrameworkRoot", &AppClientDefineConst::_FrameworkRoot)
        .StaticProperty("LuaPackAppFixPassWorld", [] { return AppClientDefineConst::LuaPackAppFixPassWorld(); })
        .StaticField("LuaPackNewAppFix", &AppClientDefineConst::LuaPackNewAppFix, Access::ReadOnly)
        .StaticField("AppName", &AppClientDefineConst::AppName, Access::ReadOnly)
        .StaticField("LuaTempDir", &AppClientDefineConst::LuaTempDir, Access::ReadOnly)
        .StaticField("AppPrefix", &AppClientDefineConst::AppPrefix, Access::ReadOnly)
        .StaticField("ExtName", &AppClientDefineConst::ExtName, Access::ReadOnly)
        .StaticField("AssetDir", &AppClientDefineConst::AssetDir, Access::ReadOnly)
        .StaticProperty("FrameworkRoot", [] { return AppClientDefineConst::FrameworkRoot(); });
}

}  // namespace corvane
