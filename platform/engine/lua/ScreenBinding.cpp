/*
 * Exposes the screen's size, density and sleep timeout to scripts as static properties. Size is
 * read from the current engine's interface layer and the timeout from its application, on each
 * access.
 */
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {
// An empty tag: the registry needs a type to hang the static properties on, and no instance is
// created here.
struct Screen {};
}  // namespace

void BindScreen(ClassRegistry& classes) {
    // Holds the function, not its result, so each access asks for the engine current at that time.
    Engine& (*eng)() = &Engine::Current;
    classes.Class<Screen>("Screen")
        .StaticProperty("width", [eng] { return static_cast<int>(eng().gui().screenWidth()); })
        .StaticProperty("height", [eng] { return static_cast<int>(eng().gui().screenHeight()); })
        .StaticProperty("dpi", [] { return 160.0f; })
        .StaticProperty(
            "sleepTimeout", [eng] { return eng().application().sleepTimeout(); },
            [eng](int t) { eng().application().SetSleepTimeout(t); })
        .StaticProperty("NeverSleep", [] { return kSleepNever; })
        .StaticProperty("SystemSetting", [] { return kSleepSystemSetting; });
}

}  // namespace engine::lua
