/*
 * Serves as the scripts' and host's toolbox: platform-dependent paths, calls into script modules,
 * member access by name, build configuration loading, small file operations, logging and memory
 * collection. Most calls go to the current engine, while those needing scripts or resources go
 * through AppMainManager::Instance and give up quietly or report an error when it is not set. Two
 * paths are cached for the process until ResetCaches, so a new engine needs that call to see its
 * own paths.
 */
#include "app/bridge/Util.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/bootstrap/AppClientDefineConst.h"
#include "app/bootstrap/AppMainManager.h"
#include "app/host/LuaManager.h"
#include "log/LevelPrint.h"
#include "log/LogSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStats.h"
#include "platform/engine/Permissions.h"
#include "platform/engine/Random.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/text/Format.h"
#include "platform/lua/LuaState.h"
#include "platform/tween/TweenManager.h"
#include "res/script/ResourceManager.h"

namespace Pevrin {

namespace {

// No value means not computed yet, which keeps the cache apart from an empty path.
std::optional<std::string> g_persistentDataPath;
std::optional<std::string> g_appContentPath;

engine::Application& App() { return engine::Engine::Current().application(); }

bool IsEditor(engine::RuntimePlatform p) {
    return p == engine::RuntimePlatform::WindowsEditor || p == engine::RuntimePlatform::LinuxEditor;
}

// Looks at direct entries only: a folder holding nothing but subfolders counts as having no file.
// The error_code forms turn an unreadable or absent folder into false instead of an exception.
bool HasAnyFile(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return false;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) return true;
    return false;
}

const char* JsonKind(const nlohmann::json& v) {
    if (v.is_boolean()) return "boolean";
    // Also true for unsigned integers, so 7 and -7 are both named "integer" while 7.0 is a "real
    // number".
    if (v.is_number_integer()) return "integer";
    if (v.is_number_float()) return "real number";
    if (v.is_string()) return "text";
    if (v.is_object()) return "object";
    if (v.is_array()) return "array";
    return "null";
}

}  // namespace

// The Linux editor and any platform not listed fall to the default and use the application's data
// path, unlike the Windows editor, which uses the persistent one. The result ends in a slash, so
// callers append names directly.
std::string Util::DataPath() {
    auto& app = App();
    switch (app.platform()) {
        case engine::RuntimePlatform::Android:
        case engine::RuntimePlatform::IPhonePlayer:
        case engine::RuntimePlatform::WindowsPlayer:
        case engine::RuntimePlatform::WindowsEditor:
            return app.persistentDataPath() + "/";
        default:
            return app.dataPath() + "/";
    }
}

// The reference points into the cache and stays usable until ResetCaches.
const std::string& Util::persistentDataPath() {
    if (!g_persistentDataPath) g_persistentDataPath = App().persistentDataPath() + "/";
    return *g_persistentDataPath;
}

const std::string& Util::AppContentPath() {
    if (!g_appContentPath) {
        auto& app = App();
        // Sits inside the first-use branch, so the platform is logged once per cache fill and not
        // on each call.
        LevelPrint::InfoMsg(std::string("platform:") + engine::PlatformName(app.platform()));
        if (app.platform() == engine::RuntimePlatform::Android)
            g_appContentPath = "jar:file://" + app.dataPath() + "!/assets/";
        else
            g_appContentPath = app.streamingAssetsPath() + "/";
    }
    return *g_appContentPath;
}

std::string Util::AppContentUrl() {
    auto& app = App();
    engine::Engine::Current().log().Message(std::string("platform:") + engine::PlatformName(app.platform()));
    switch (app.platform()) {
        case engine::RuntimePlatform::WindowsEditor:
            return app.streamingAssetsPath() + "/";
        case engine::RuntimePlatform::Android:
            return "jar:file://" + app.dataPath() + "!/assets/";
        default:
            return "file://" + app.streamingAssetsPath() + "/";
    }
}

std::string Util::GetRelativePath() {
    auto& app = App();
    if (IsEditor(app.platform())) {
        std::string cwd = std::filesystem::current_path().string();
        std::replace(cwd.begin(), cwd.end(), '\\', '/');
        return "file://" + cwd + "/Assets/StreamingAssets/";
    }
    if (app.isMobilePlatform()) return "file:///" + DataPath();
    return "file://" + app.streamingAssetsPath() + "/";
}

// Returns 0 when the files are in place, -1 when StreamingAssets has no file or lacks files.txt,
// and -2 when the generated wrappers are absent. Editors get 0 without a look at the disk, and -1
// hides a possible -2 because it is tested first.
int Util::CheckRuntimeFile() {
    auto& app = App();
    if (IsEditor(app.platform())) return 0;
    const std::filesystem::path streaming = app.dataPath() + "/StreamingAssets/";
    std::error_code ec;
    if (!HasAnyFile(streaming) || !std::filesystem::is_regular_file(streaming / "files.txt", ec)) return -1;
    // The binding layer's generated wrappers live under the framework root.
    if (!HasAnyFile(AppClientDefineConst::FrameworkRoot() + "/LuaBinding/Generate")) return -2;
    return 0;
}

std::optional<std::vector<engine::lua::LuaValue>> Util::CallMethod(const std::string& module, const std::string& func,
                                                                   const std::vector<engine::lua::LuaValue>& args) {
    // Without a bootstrap or a Lua manager the result is empty, the same as for a call that yields
    // no result, so callers need no check of their own during start-up. "Game" with "OnInitOK"
    // becomes the name "Game.OnInitOK".
    auto& app = AppMainManager::Instance;
    if (!app || !app->m_LuaMgr) return std::nullopt;
    return app->m_LuaMgr->CallFunction(module + "." + func, args);
}

namespace {

// A plain value (number or boolean) as the reflection call receives it: a boolean stays a
// boolean; a number whose text is a 32-bit integer becomes that integer; any other number a
// 32-bit real.
engine::lua::LuaValue PlainParameter(const engine::lua::LuaValue& v) {
    if (auto n = v.AsNumber(); n && v.type() == engine::lua::LuaValue::Type::Number) {
        const double d = *n;
        // The range test must precede the cast, since converting an out-of-range double to int32_t
        // is undefined. So 3.0 becomes the integer 3, 3000000000 exceeds the maximum and stays a
        // real, and 0.1 is rounded to the nearest 32-bit real. Infinity fails the range test and
        // NaN the equality, so both stay reals.
        if (d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX)
            return engine::lua::LuaValue(static_cast<int32_t>(d));
        return engine::lua::LuaValue(static_cast<double>(static_cast<float>(d)));
    }
    return v;
}

}  // namespace

// Reads a property, reads a field or invokes a method, as bindingFlags selects; any other flag
// gives an empty value without a log entry. Failures are logged and also give an empty value, so
// an exception derived from std::exception does not reach the calling script.
engine::lua::LuaValue Util::CallMethod(const engine::lua::LuaValue& o, const std::string& method, int bindingFlags,
                                       std::vector<engine::lua::LuaValue>& parameters) {
    // Taken before the try so the error line has a type name even when no script host is running;
    // it is refined to the full class name once the class is found.
    std::string typeName = o.TypeName();
    try {
        auto& app = AppMainManager::Instance;
        if (!app || !app->m_LuaMgr || !app->m_LuaMgr->lua)
            throw std::runtime_error("no script host is running to look members up");
        auto& classes = app->m_LuaMgr->lua->classes();
        // A class stands for itself; an object for its class.
        if (const auto* cls = classes.ClassOf(o)) typeName = cls->fullName;
        // Converts in place, so the caller's own vector holds the narrowed values afterwards.
        for (auto& p : parameters) p = PlainParameter(p);
        switch (bindingFlags) {
            case kGetProperty:
                return classes.GetProperty(o, method);
            case kGetField:
                return classes.GetField(o, method);
            case kInvokeMethod:
                return classes.Invoke(o, method, parameters);
            default:
                return {};
        }
    } catch (const std::exception& e) {
        LevelPrint::ErrorMsg(std::string(e.what()) + "," + typeName + "," + method);
        return {};
    }
}

// Only the top level becomes map entries; nested objects and arrays stay whole as JSON values
// under their key.
BuildConfigMapPtr Util::ConvertToBuildConfigMap(const std::string& text) {
    auto j = nlohmann::json::parse(text);  // a malformed text throws, naming the position
    if (!j.is_object()) throw std::runtime_error("build configuration: the text is not a JSON object");
    auto map = std::make_shared<BuildConfigMap>();
    for (auto& [k, v] : j.items()) (*map)[k] = v;
    return map;
}

void Util::LoadBuildConfig(const std::string& configPath, std::function<void(BuildConfigMapPtr)> callback,
                           std::function<void(const std::string&)> onError) {
    // Holds onError by value, because the asset callback may run after this function has returned.
    auto fail = [onError](const std::string& error) {
        engine::Engine::Current().log().Error(error);
        if (onError) onError(error);
    };
    auto manager = AppMainManager::Instance ? AppMainManager::Instance->m_ResMgr : nullptr;
    if (!manager) {
        fail("LoadBuildConfig: no resource manager is running to load \"" + configPath + "\"");
        return;
    }
    manager->LoadAsset(
        configPath,
        [configPath, callback, fail](const std::vector<ResourceManager::ObjectPtr>& objs) {
            // An empty result and an asset of another type both end as a null pointer, so one test
            // covers the two.
            auto text = objs.empty() ? nullptr : std::dynamic_pointer_cast<engine::TextAsset>(objs.front());
            if (!text) {
                fail("LoadBuildConfig: \"" + configPath + "\" did not load as a text asset");
                return;
            }
            BuildConfigMapPtr map;
            try {
                map = ConvertToBuildConfigMap(text->text());
            } catch (const std::exception& e) {
                fail("LoadBuildConfig: \"" + configPath + "\": " + e.what());
                return;
            }
            // Called outside the try block, so an exception thrown by the callback is not reported
            // as a malformed configuration.
            if (callback) callback(map);
        },
        std::nullopt, 0);
}

void Util::ReportBuildConfigMismatch(const std::string& key, const nlohmann::json& found, const char* wanted) {
    engine::Engine::Current().log().Exception(
        "build configuration: the value of \"" + key + "\" is " + JsonKind(found) + ", not " + wanted, "");
}

// Throws when the file cannot be opened, whereas loadFile returns an empty text. Binary mode keeps
// line endings as they are on disk.
std::string Util::GetFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the file \"" + path + "\"");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Util::createFile(const std::string& path, const std::string& name, const std::string& datas) {
    // Removes the old file first; a failure there is only logged, and truncation on opening still
    // discards the old content. The folder must already exist, because opening a stream does not
    // create it.
    deleteFile(path, name);
    const std::string full = path + "/" + name;
    engine::Engine::Current().log().Message("createFile: " + full);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create the file \"" + full + "\"");
    out.write(datas.data(), static_cast<std::streamsize>(datas.size()));
    if (!out) throw std::runtime_error("cannot write the file \"" + full + "\"");
}

void Util::deleteFile(const std::string& path, const std::string& name) {
    const std::string full = path + "/" + name;
    LevelPrint::DebugMsg("deleteFile: " + full);
    std::error_code ec;
    // Removing a file that does not exist sets no error, so that case passes silently; real
    // failures are logged and not thrown.
    std::filesystem::remove(full, ec);
    if (ec) engine::Engine::Current().log().Error("deleteFile: " + full + ": " + ec.message());
}

// The last parameter is ignored. An empty result may mean an unreadable file or an empty one.
std::string Util::loadFile(const std::string& path, const std::string& name, bool) {
    std::ifstream in(path + "/" + name, std::ios::binary);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Util::Log(const std::string& msg) { engine::Engine::Current().log().Message(msg); }

void Util::LogFormat(const std::string& format, const std::vector<engine::text::FormatArg>& args) {
    LevelPrint::InfoMsg(engine::text::Format(format, std::span<const engine::text::FormatArg>(args)));
}

void Util::LogWarning(const std::string& str) { LevelPrint::WarningMsg(str); }
void Util::LogError(const std::string& str) { LevelPrint::ErrorMsg(str); }

void Util::LogErrorFormat(const std::string& format, const std::vector<engine::text::FormatArg>& args) {
    LevelPrint::ErrorMsg(engine::text::Format(format, std::span<const engine::text::FormatArg>(args)));
}

int Util::Random(int min, int max) { return engine::Engine::Current().random().Range(min, max); }
float Util::Random(float min, float max) { return engine::Engine::Current().random().Range(min, max); }

void Util::ClearMemory() {
    // The host's collection runs first and the Lua one second, so script references dropped by the
    // first can be reclaimed by the second. The Lua step is skipped when no bootstrap exists, as
    // can happen during shutdown.
    engine::Engine::Current().memory().Collect(engine::CollectMode::Forced);
    auto& app = AppMainManager::Instance;
    if (app && app->m_LuaMgr) app->m_LuaMgr->LuaGC();
}

void Util::ShakeSccreen(const std::shared_ptr<engine::SceneObject>& shakeCamera) {
    if (!engine::Alive(shakeCamera)) return;
    engine::tween::ShakeOptions o;
    o.duration = 1;
    o.strength = {0.5f, 0.5f, 0.5f};
    o.vibrato = 10;
    o.randomness = 90;
    o.fadeOut = true;
    // Both shakes take the same options, so position and rotation start together and share the
    // one-second duration.
    engine::tween::TweenManager::ShakePosition(shakeCamera, o);
    engine::tween::TweenManager::ShakeRotation(shakeCamera, o);
}

void Util::CallAndroidExe() {
    static const char* const kPermissions[] = {"android.permission.INTERNET",
                                               "android.permission.ACCESS_NETWORK_STATE",
                                               "android.permission.READ_EXTERNAL_STORAGE",
                                               "android.permission.REQUEST_INSTALL_PACKAGES",
                                               "android.permission.READ_PHONE_STATE",
                                               "android.permission.ACCESS_COARSE_LOCATION",
                                               "android.permission.ACCESS_FINE_LOCATION",
                                               "android.permission.GET_TASKS"};
    auto& permissions = engine::Engine::Current().permissions();
    for (const char* p : kPermissions) {
        // Permissions already granted are passed over, so a later call asks only for those still
        // lacking. No answer is awaited or returned.
        if (permissions.HasUserAuthorizedPermission(p)) continue;
        LevelPrint::DebugMsg(std::string("申请") + p + "权限..");
        permissions.RequestUserPermission(p, {});
    }
}

// Destroys the cached strings, so references obtained from persistentDataPath or AppContentPath
// before this call must not be used afterwards.
void Util::ResetCaches() {
    g_persistentDataPath.reset();
    g_appContentPath.reset();
}

}  // namespace Pevrin
