/*
 * Exposes the engine clock to scripts as static properties. The measured times and the frame count
 * are read-only, while the time scale and the fixed step can also be set, through the clock's own
 * setters.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

void BindTime(ClassRegistry& classes) {
    // Fetches the clock anew on each access, so no adapter holds on to one engine's clock.
    auto t = []() -> Time& { return Engine::Current().time(); };
    // The frame count is turned into a double, exact for whole numbers up to 2 to the power 53.
    classes.Class<Time>("Time")
        .StaticProperty("time", [t] { return t().time(); })
        .StaticProperty("deltaTime", [t] { return t().deltaTime(); })
        .StaticProperty("unscaledTime", [t] { return t().unscaledTime(); })
        .StaticProperty("unscaledDeltaTime", [t] { return t().unscaledDeltaTime(); })
        .StaticProperty("realtimeSinceStartup", [t] { return t().realtimeSinceStartup(); })
        .StaticProperty("frameCount", [t] { return static_cast<double>(t().frameCount()); })
        .StaticProperty(
            "timeScale", [t] { return t().timeScale(); }, [t](double s) { t().SetTimeScale(s); })
        .StaticProperty(
            "fixedDeltaTime", [t] { return t().fixedDeltaTime(); }, [t](double d) { t().SetFixedDeltaTime(d); });
}

}  // namespace engine::lua
