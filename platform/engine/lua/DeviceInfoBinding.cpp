#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {
// The device as the platform profile describes it (never the machine the host runs on).
struct DeviceInfo {};
Application& App() { return Engine::Current().application(); }
}  // namespace

void BindDeviceInfo(ClassRegistry& classes) {
    classes.Class<DeviceInfo>("DeviceInfo")
        .StaticProperty("deviceUniqueIdentifier", [] { return App().deviceUniqueIdentifier(); })
        .StaticProperty("operatingSystem", [] { return std::string(PlatformName(App().platform())); })
        .StaticProperty("deviceModel", [] { return std::string("Corvane ") + PlatformName(App().platform()); })
        .StaticProperty("deviceType", [] { return std::string(App().isMobilePlatform() ? "Handheld" : "Desktop"); });
}

}  // namespace engine::lua
