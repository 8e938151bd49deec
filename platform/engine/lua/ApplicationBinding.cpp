#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {

// What the scripts know of the running application; the class is only a name for it.
struct ApplicationInfo {};

Application& App() { return Engine::Current().application(); }

}  // namespace

void BindApplication(ClassRegistry& classes) {
    classes
        .Class<ApplicationInfo>("Application")
        // Ends the game cleanly: the frame finishes, then every component (the scripts' quit
        // event among them) hears the application quit, and the host exits with status 0.
        .Function("Quit", [] { App().Quit(); })
        .StaticProperty("platform", [] { return App().platform(); })
        .StaticProperty("isMobilePlatform", [] { return App().isMobilePlatform(); })
        .StaticProperty("isEditor", [] { return App().isEditor(); })
        .StaticProperty("dataPath", [] { return App().dataPath(); })
        .StaticProperty("persistentDataPath", [] { return App().persistentDataPath(); })
        .StaticProperty("streamingAssetsPath", [] { return App().streamingAssetsPath(); })
        .StaticProperty("version", [] { return App().version(); })
        .StaticProperty("systemLanguage", [] { return App().systemLanguage(); })
        .StaticProperty("internetReachability", [] { return static_cast<int>(App().internetReachability()); })
        .StaticProperty(
            "targetFrameRate", [] { return App().targetFrameRate(); }, [](int fps) { App().SetTargetFrameRate(fps); })
        // fn(text, stackTrace, type) for every engine log message; the token removes it.
        .Function("AddLogListener",
                  [](std::function<void(const std::string&, const std::string&, int)> fn) {
                      return static_cast<double>(Engine::Current().log().messageReceived.AddListener(
                          [fn](const std::string& text, const std::string& stack, LogType type) {
                              fn(text, stack, static_cast<int>(type));
                          }));
                  })
        .Function(
            "RemoveLogListener",
            [](double token) { Engine::Current().log().messageReceived.RemoveListener(static_cast<uint64_t>(token)); })
        .Function("AddLowMemoryListener",
                  [](std::function<void()> fn) { return static_cast<double>(App().lowMemory.AddListener(fn)); })
        .Function("RemoveLowMemoryListener",
                  [](double token) { App().lowMemory.RemoveListener(static_cast<uint64_t>(token)); })
        // fn(identifier, trackingEnabled, error): the device identifier stands in for the
        // advertising identifier, tracking is off; answered at once. Returns true.
        .Function("RequestAdvertisingIdentifierAsync",
                  [](std::function<void(const std::string&, bool, const std::string&)> fn) {
                      if (fn) fn(App().deviceUniqueIdentifier(), false, "");
                      return true;
                  });
}

}  // namespace engine::lua
