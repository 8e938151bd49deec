#pragma once
// The scripts' everyday helpers: paths per platform, calling script functions by name,
// the build configuration, small file helpers, logging, random numbers, permissions and
// memory clean-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/BuildConfigMap.h"
#include "platform/engine/text/FormatArg.h"
#include "platform/lua/LuaValue.h"

namespace engine {
class SceneObject;
}

namespace Pevrin {

class Util {
public:
    // Set by the update driver: "Initialzie", "UpdateNow" or "Common".
    static inline std::string appVersionState;
    static inline std::string appVersion;

    // Paths. DataPath: mobile and Windows players/editors use the persistent data path, the
    // others the application data path; both end in "/".
    static std::string DataPath();
    static const std::string& persistentDataPath();
    static const std::string& AppContentPath();
    static std::string AppContentUrl();
    static std::string GetRelativePath();
    static int CheckRuntimeFile();
    static bool CheckEnvironment() { return true; }

    // Calls the script function `module`.`func`; nothing when the Lua host is absent or the
    // function is missing.
    static std::optional<std::vector<engine::lua::LuaValue>> CallMethod(const std::string& module,
                                                                        const std::string& func,
                                                                        const std::vector<engine::lua::LuaValue>& args);

    // Calls a host member by name through the binding's class registry: 4096 reads a
    // property, 1024 a field, 256 invokes a method with `parameters` (plain values among them
    // are first turned into a boolean, a 32-bit integer or a 32-bit real, in place). Other
    // flags give nil. Failures are logged at error level and give nil.
    static engine::lua::LuaValue CallMethod(const engine::lua::LuaValue& o, const std::string& method, int bindingFlags,
                                            std::vector<engine::lua::LuaValue>& parameters);
    static constexpr int kGetProperty = 4096;
    static constexpr int kGetField = 1024;
    static constexpr int kInvokeMethod = 256;

    // Build configuration.
    static BuildConfigMapPtr ConvertToBuildConfigMap(const std::string& text);
    // Loads the text asset at `configPath` through the script-side resource manager (no asset
    // type, default priority) and calls `callback` with its map. A load that gives no text
    // asset, or a text that is not a JSON object, is logged as an error naming the path; then
    // `callback` is not called, but `onError` (host code only) is, with that error's text.
    static void LoadBuildConfig(const std::string& configPath, std::function<void(BuildConfigMapPtr)> callback,
                                std::function<void(const std::string&)> onError = {});
    template <class T>
    static T GetValueInBuildConfig(const BuildConfigMapPtr& map, const std::string& key);
    template <class T>
    static bool TryGetValueInBuildConfig(const BuildConfigMapPtr& map, const std::string& key, T& value);

    // Files and text.
    static std::string GetFileText(const std::string& path);
    static void createFile(const std::string& path, const std::string& name, const std::string& datas);
    static void deleteFile(const std::string& path, const std::string& name);
    static std::string loadFile(const std::string& path, const std::string& name, bool printerr);
    static std::string bytesToString(const std::string& bytes) { return bytes; }

    // Logging.
    static void Log(const std::string& msg);
    static void LogFormat(const std::string& format, const std::vector<engine::text::FormatArg>& args);
    static void LogWarning(const std::string& str);
    static void LogError(const std::string& str);
    static void LogErrorFormat(const std::string& format, const std::vector<engine::text::FormatArg>& args);

    static int Random(int min, int max);
    static float Random(float min, float max);

    // A full collection of the host's memory, then of the script interpreter's.
    static void ClearMemory();
    // Shakes the camera's position and rotation together for a second (strength 0.5 on each
    // axis, 10 shakes, turns of up to 90 degrees, fading out).
    static void ShakeSccreen(const std::shared_ptr<engine::SceneObject>& shakeCamera);
    // Requests the runtime permissions the game uses, one after another.
    static void CallAndroidExe();

    // Drops the cached paths (a new engine with another profile, in tests).
    static void ResetCaches();

private:
    static void ReportBuildConfigMismatch(const std::string& key, const nlohmann::json& found, const char* wanted);
};

template <class T>
T Util::GetValueInBuildConfig(const BuildConfigMapPtr& map, const std::string& key) {
    T value{};
    TryGetValueInBuildConfig<T>(map, key, value);
    return value;
}

template <class T>
bool Util::TryGetValueInBuildConfig(const BuildConfigMapPtr& map, const std::string& key, T& value) {
    value = T{};
    if (!map) return false;
    auto it = map->find(key);
    if (it == map->end()) return false;
    if (!IsKind<T>(it->second)) {
        ReportBuildConfigMismatch(key, it->second, KindName<T>());
        return false;
    }
    value = it->second.template get<T>();
    return true;
}

}  // namespace Pevrin
