#pragma once
// What the host knows about the device it runs on. All of it is set at start (from the
// command line and the host settings) and never read from the machine behind the scripts'
// back, so a desktop run behaves as the phone would.
#include <string>
#include <utility>

#include "platform/engine/Event.h"
#include "platform/engine/SystemLanguage.h"

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, WindowsPlayer, WindowsEditor, LinuxPlayer, LinuxEditor };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Screen sleep timeouts.
constexpr int kSleepNever = -1;
constexpr int kSleepSystemSetting = -2;

const char* PlatformName(RuntimePlatform p);
// Accepts "android", "iphone", "windows", "windows-editor", "linux", "editor" (case-insensitive).
bool ParsePlatform(const std::string& text, RuntimePlatform& out);

struct PlatformProfile {
    RuntimePlatform platform = RuntimePlatform::Android;
    // The installed package: on Android the package zip itself; elsewhere the folder the
    // player's data sits in (for editors: the project folder, which holds "Assets").
    std::string packagePath;
    std::string persistentDataPath;  // the writable data directory
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string version = "1.0.0";  // the installed build's version text
    SystemLanguage language = SystemLanguage::ChineseSimplified;
};

class Application {
public:
    explicit Application(PlatformProfile profile) : profile_(std::move(profile)) {}

    RuntimePlatform platform() const { return profile_.platform; }
    bool isMobilePlatform() const;
    bool isEditor() const;
    const PlatformProfile& profile() const { return profile_; }

    // Android: the package zip. iPhone: <package>/Data. Players: the package folder.
    // Editors: <project>/Assets.
    std::string dataPath() const;
    // Android: "jar:file://<package>!/assets". iPhone: <data>/Raw. Others: <data>/StreamingAssets.
    std::string streamingAssetsPath() const;
    const std::string& persistentDataPath() const { return profile_.persistentDataPath; }
    const std::string& version() const { return profile_.version; }
    SystemLanguage systemLanguage() const { return profile_.language; }

    NetworkReachability internetReachability() const { return profile_.reachability; }
    void SetInternetReachability(NetworkReachability r) { profile_.reachability = r; }

    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int t) { sleepTimeout_ = t; }
    // -1: the platform default (60 frames per second here).
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    double FrameInterval() const { return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : 60); }

    // Generated once on first use and kept in the settings store.
    std::string deviceUniqueIdentifier();

    // Asks the engine to quit after the current frame.
    void Quit();

    // Raised when the device runs low on memory (the platform, or a test, raises it).
    Event<> lowMemory;

private:
    PlatformProfile profile_;
    int sleepTimeout_ = kSleepSystemSetting;
    int targetFrameRate_ = -1;
    std::string deviceId_;
};

}  // namespace engine
