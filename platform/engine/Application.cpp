#include "platform/engine/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/SettingsStore.h"

namespace engine {

namespace {

struct PlatformText {
    const char* text;
    RuntimePlatform platform;
};

// Command-line names first, then the names PlatformName gives, so each name parses back.
constexpr PlatformText kPlatformTexts[] = {
    {"android", RuntimePlatform::Android},
    {"iphone", RuntimePlatform::IPhonePlayer},
    {"windows", RuntimePlatform::WindowsPlayer},
    {"windows-editor", RuntimePlatform::WindowsEditor},
    {"linux", RuntimePlatform::LinuxPlayer},
    {"linux-editor", RuntimePlatform::LinuxEditor},
    {"editor", RuntimePlatform::LinuxEditor},  // the editor of the machine we run on
    {"iphoneplayer", RuntimePlatform::IPhonePlayer},
    {"windowsplayer", RuntimePlatform::WindowsPlayer},
    {"windowseditor", RuntimePlatform::WindowsEditor},
    {"linuxplayer", RuntimePlatform::LinuxPlayer},
    {"linuxeditor", RuntimePlatform::LinuxEditor},
};

std::string Lower(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Joins a folder and a relative name with exactly one separator.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// 128 bits from the operating system's random source, as 32 lowercase hex digits.
std::string NewDeviceIdentifier() {
    static const char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::string id;
    id.reserve(32);
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = source();
        for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) id.push_back(kHex[bits & 0xF]);
    }
    return id;
}

// The device identifier's name in the settings store's table of device values.
constexpr const char* kDeviceIdName = "deviceUniqueIdentifier";

}  // namespace

const char* PlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor:
            return "WindowsEditor";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor:
            return "LinuxEditor";
    }
    return "Unknown";
}

bool ParsePlatform(const std::string& text, RuntimePlatform& out) {
    const std::string lower = Lower(text);
    for (const auto& entry : kPlatformTexts) {
        if (lower == entry.text) {
            out = entry.platform;
            return true;
        }
    }
    return false;
}

bool Application::isMobilePlatform() const {
    return profile_.platform == RuntimePlatform::Android || profile_.platform == RuntimePlatform::IPhonePlayer;
}

bool Application::isEditor() const {
    return profile_.platform == RuntimePlatform::WindowsEditor || profile_.platform == RuntimePlatform::LinuxEditor;
}

std::string Application::dataPath() const {
    switch (profile_.platform) {
        case RuntimePlatform::Android:
            return profile_.packagePath;
        case RuntimePlatform::IPhonePlayer:
            return Join(profile_.packagePath, "Data");
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::LinuxEditor:
            return Join(profile_.packagePath, "Assets");
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::LinuxPlayer:
            return profile_.packagePath;
    }
    return profile_.packagePath;
}

std::string Application::streamingAssetsPath() const {
    switch (profile_.platform) {
        case RuntimePlatform::Android:
            return "jar:file://" + profile_.packagePath + "!/assets";
        case RuntimePlatform::IPhonePlayer:
            return Join(dataPath(), "Raw");
        default:
            return Join(dataPath(), "StreamingAssets");
    }
}

std::string Application::deviceUniqueIdentifier() {
    if (deviceId_.empty()) deviceId_ = Engine::Current().settings().DeviceValue(kDeviceIdName, NewDeviceIdentifier());
    return deviceId_;
}

void Application::Quit() { Engine::Current().Quit(); }

}  // namespace engine
