#include "platform/engine/Engine.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {
// Immediate-mode interface utilities; the class is only a name for them.
struct GuiUtility {};
float ScreenHeight() { return Engine::Current().gui().screenHeight(); }
}  // namespace

void BindGuiUtility(ClassRegistry& classes) {
    classes
        .Class<GuiUtility>("GuiUtility")
        // Screen points have y up from the bottom; GUI points y down from the top.
        .Function("ScreenToGuiPoint",
                  [](Vec2 p) {
                      return Vec2{p.x, ScreenHeight() - p.y};
                  })
        .Function("GuiToScreenPoint",
                  [](Vec2 p) {
                      return Vec2{p.x, ScreenHeight() - p.y};
                  })
        .StaticProperty("inPass", [] { return Engine::Current().gui().inPass(); })
        .StaticProperty("passCount", [] { return static_cast<double>(Engine::Current().gui().passCount()); });
}

}  // namespace engine::lua
